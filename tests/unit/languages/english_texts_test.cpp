// The texts the logic composes, in English: the record of progress and the
// staff's files' messages, with the values where English puts them.
#include <gtest/gtest.h>

#include <string>

#include "base/translation.h"
#include "platform/platform.h"
#include "sequence/staff_file.h"
#include "shell/menu_commands.h"
#include "shell/weak_notes_report.h"

namespace {

// Whether the UTF-8 text holds a kana, a kanji or a full-width form.
bool hasJapanese(const std::string& text) {
  // Adding to i rather than subtracting from size() keeps texts under three bytes from wrapping
  // the unsigned count; they skip the loop.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(text[i + k])); };
    // Only a lead byte 1110xxxx opens a three-byte character. Continuation bytes are 10xxxxxx and
    // fail this test, so moving one byte at a time never starts inside a character.
    if ((b(0) & 0xF0) != 0xE0) continue;
    // 日 is E6 97 A5: 6 << 12 | 0x17 << 6 | 0x25 gives 0x65E5, among the kanji below.
    const uint32_t code = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    // Marks such as → (U+2192) and “ (U+201C) take three bytes too but lie outside these ranges,
    // so English may use them.
    if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF))
      return true;
  }
  return false;
}

struct EnglishTexts : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(useCatalogue("en", platform::catalogueBytes("en"))); }
  void TearDown() override { useSourceTexts(); }
};

TEST_F(EnglishTexts, TheRecordOfProgressSpeaksEnglish) {
  std::vector<ProgressEntry> entries;
  entries.push_back({"2026-12-19T10:00:00+09:00", ProgressKind::Hearing, 2, 70});
  entries.push_back({"2026-12-20T10:00:00+09:00", ProgressKind::Hearing, 2, 90});
  entries.push_back({"2026-12-20T10:30:00+09:00", ProgressKind::Game, 0, 4000, 1, BassClef});
  // Its 5400 beats the finished 4000, so the expected best would differ if stopped games were
  // charted.
  ProgressEntry game{"2026-12-20T11:00:00+09:00", ProgressKind::Game, 0, 5400, 2, BassClef};
  game.stopped = true;
  entries.push_back(game);
  ProgressEntry stoppedSet{"2026-12-20T12:00:00+09:00", ProgressKind::Hearing, 3, 20};
  stoppedSet.stopped = true;
  entries.push_back(stoppedSet);
  const std::vector<platform::ProgressPanel> panels = progressPanels(entries);
  // Five entries make three panels, grouped by level or clef. Level 3 was recorded last yet its
  // panel precedes the game's, so the order of recording doesn't decide.
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].title, "Ear training, level 2");
  EXPECT_EQ(panels[0].summary, "Best 90 points, latest 90 points; played 2");
  EXPECT_EQ(panels[1].title, "Ear training, level 3");
  EXPECT_EQ(panels[1].summary, "None finished yet (stopped early: 1)");
  EXPECT_EQ(panels[2].title, "Mini game, bass clef");
  // The stopped game is counted, not charted: the best and latest are the finished one's.
  EXPECT_EQ(panels[2].summary, "Best 4000 points, latest 4000 points (stage 1); played 2 (stopped early: 1)");
  EXPECT_FALSE(hasJapanese(translated(NO_PROGRESS_TEXT)));
}

TEST_F(EnglishTexts, TheWeakNotesSummaryListsInEnglish) {
  // C4 is weak (half right in six answers); E4 was never missed, so it is
  // never named weak, however few notes there are to compare it with.
  PitchTallies tallies{};
  // Six asked, three right, 4500 ms in all, and D4 (62) given three times instead. The summary's
  // 50% is 3/6 and its 1.5 s is 4500/3: the time is shared among the right answers, not all six.
  tallies[60] = {6, 3, 4500, {{62, 3}}};
  tallies[64] = {2, 2, 1000, {}};
  constexpr int64_t TODAY = 20000;
  PitchHistory history{};
  history[60] = {{TODAY, tallies[60]}};
  history[64] = {{TODAY, tallies[64]}};
  const auto panels = weakNotesPanels("Weak notes: mini game", tallies, planPractice(history, TODAY), TrebleClef, true);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].summary,
            "C4 50% (1.5 s)    E4 100% (0.5 s)\n"
            "Weak notes: C4 50% (1.5 s)\n"
            "Common mistakes: C4 → D4: 3×\n"
            "Due today: C4\n"
            "Practise next: C4, with “More of my weak notes”\n"
            "Map: red weak or missed, orange due today,\nlight blue learning, navy known, hollow not asked yet");
  tallies = {};
  EXPECT_EQ(weakNotesPanels("", tallies, planPractice({}, TODAY), TrebleClef, true).size(), 0u);
}

TEST_F(EnglishTexts, TheStaffFilesProblemsSpeakEnglish) {
  // A run of x is in neither format, so the expected message also shows that size is judged before
  // content.
  const std::string tooLarge(STAFF_FILE_READ_LIMIT + 1, 'x');
  // The explicit length keeps the NUL bytes, at which a plain C string would end. The header
  // announces 6 bytes and only 5 follow.
  const std::string brokenMidi = std::string("MThd\0\0\0\6\0\0\0\1\0", 13);
  const std::pair<std::string, const char*> cases[] = {
      {"", "The file is empty."},
      {"plain words", "This is neither a MIDI file nor a MusicXML file."},
      {tooLarge, "The file is too large."},
      {brokenMidi, "The MIDI file is damaged."},
      {"PK\3\4broken", "The compressed file is damaged."},
  };
  for (const auto& [bytes, problem] : cases) {
    const StaffFileReading reading = readStaffFile(bytes);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.problem, problem) << bytes.substr(0, 16);
  }
}

TEST_F(EnglishTexts, EveryEntryOfTheCatalogueIsFreeOfJapaneseButTheLanguagesName) {
  std::map<std::string, std::string> texts;
  ASSERT_TRUE(readCompiledCatalogue(platform::catalogueBytes("en"), texts));
  // Without a floor, an empty catalogue would pass the loop below with nothing checked.
  ASSERT_GT(texts.size(), 100u);
  for (const auto& [source, english] : texts)
    if (source != "日本語") EXPECT_FALSE(hasJapanese(english)) << source << " -> " << english;
}

}  // namespace
