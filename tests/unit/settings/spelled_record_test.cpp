// The record counts each note as it is spelled: Gb4 apart from F#4, E#4
// apart from F4. A note spelled plainly is written as it always was; one
// spelled otherwise names its letter after the fields older readers count
// by sound, so that they read every line as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/clef.h"
#include "base/spelled_note.h"
#include "settings/progress_history.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// The expected lines below spell out this same date, so the two must change together.
constexpr const char* WHEN = "2027-01-02T10:00:00+09:00";

// A plainly spelled note is its MIDI number, with the black keys as sharps: 66 is F#4 and 70 is
// A#4.
const SpelledNote F4 = 65, F_SHARP4 = 66, A_SHARP4 = 70, B4 = 71;
// The first argument is the MIDI number of the natural note whose letter is used, the second its
// sign. Gb4 is the letter at 67 lowered by one and sounds as 66, like F#4, but is a different
// SpelledNote.
const SpelledNote G_FLAT4 = spelledNote(67, -1), A_FLAT4 = spelledNote(69, -1), B_FLAT4 = spelledNote(71, -1);
const SpelledNote E_SHARP4 = spelledNote(64, 1), C_FLAT5 = spelledNote(72, -1);

// Only the time for right answers may be left at 0, and then the written line has no ms= field, as
// in the hearing cases below.
PitchTally tally(int32_t asked, int32_t right, std::map<SpelledNote, int32_t> given = {}, int64_t ms = 0) {
  PitchTally t;
  t.asked = asked;
  t.right = right;
  t.rightMs = ms;
  t.givenInstead = std::move(given);
  return t;
}

// Fills the fields that the kind uses and leaves the other kind's at 0. The clef keeps its
// default, so a case on another clef sets it afterwards.
ProgressEntry entryOf(ProgressKind kind, int32_t key, std::vector<std::pair<SpelledNote, PitchTally>> notes) {
  ProgressEntry e;
  e.when = WHEN;
  e.kind = kind;
  e.level = kind == ProgressKind::Hearing ? 1 : 0;
  e.score = 50;
  e.stage = kind == ProgressKind::Game ? 1 : 0;
  e.key = key;
  e.pitches = std::move(notes);
  return e;
}

// What a reader before spelling makes of a line: the new fields unknown.
std::string withoutSpelling(std::string line) {
  // The leading space keeps " written=" from matching inside " wrongwritten=". Each field is cut
  // from its space up to the next one; for the last field on the line find returns npos, and the
  // erase then runs to the end.
  for (const std::string field : {" written=", " wrongwritten="})
    if (const size_t at = line.find(field); at != std::string::npos) line.erase(at, line.find(' ', at + 1) - at);
  return line;
}

struct SpelledRecord : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(SpelledRecord, EachSpellingIsItsOwnLineAndReadsBackApart) {
  struct Case {
    const char* what;
    ProgressEntry entry;
    std::string lines;  // the notes lines, after the entry's own
  };
  // pitch= and wrong= count by sound, written= gives the natural whose letter is used, and
  // wrongwritten= holds sound:letter:count. With B4 asked, wrong=70:2 covers one A#4 and one Bb4;
  // 70:71:1 says that one of the two was spelled on B, so the other is the plain A#4.
  const Case cases[] = {
      {"plain notes under no key: the lines as they always were",
       entryOf(ProgressKind::Hearing, NO_KEY, {{F4, tally(2, 1, {{F_SHARP4, 1}})}, {F_SHARP4, tally(1, 1)}}),
       "2027-01-02T10:00:00+09:00 notes hearing pitch=65 asked=2 right=1 wrong=66:1\n"
       "2027-01-02T10:00:00+09:00 notes hearing pitch=66 asked=1 right=1\n"},
      {"D flat major: Gb4 and Ab4 name their letters, a plain F#4 given instead does not",
       entryOf(ProgressKind::Hearing, -5, {{F4, tally(2, 2)}, {G_FLAT4, tally(4, 2, {{F_SHARP4, 1}, {A_FLAT4, 1}})}}),
       "2027-01-02T10:00:00+09:00 notes hearing pitch=65 asked=2 right=2 key=-5\n"
       "2027-01-02T10:00:00+09:00 notes hearing pitch=66 asked=4 right=2 wrong=66:1,68:1 key=-5 written=67"
       " wrongwritten=68:69:1\n"},
      {"F major: Bb4 answered A#4 twice and Bb4's sound spelled both ways in one wrong= count",
       entryOf(ProgressKind::Hearing, -1, {{B_FLAT4, tally(3, 1, {{A_SHARP4, 2}})}, {B4, tally(2, 0, {{A_SHARP4, 1}, {B_FLAT4, 1}})}}),
       "2027-01-02T10:00:00+09:00 notes hearing pitch=70 asked=3 right=1 wrong=70:2 key=-1 written=71\n"
       "2027-01-02T10:00:00+09:00 notes hearing pitch=71 asked=2 right=0 wrong=70:2 key=-1 wrongwritten=70:71:1\n"},
      {"a game in F sharp major on the bass clef: E#4 on the E line, a wrong Cb5 by B4's sound",
       [] {
         // The clef has to be set after entryOf, so the entry is built in a lambda that is called
         // on the spot.
         ProgressEntry e = entryOf(ProgressKind::Game, 6, {{E_SHARP4, tally(3, 2, {{C_FLAT5, 1}}, 2100)}});
         e.clef = BassClef;
         return e;
       }(),
       "2027-01-02T10:00:00+09:00 notes game pitch=65 asked=3 right=2 ms=2100 wrong=71:1 clef=bass key=6 written=64"
       " wrongwritten=71:72:1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_TRUE(appendProgress(c.entry));
    const std::string bytes = fileBytes(HISTORY_FILE_NAME);
    const std::string own = formatProgressLine(c.entry) + "\n";
    // The entry's own line is compared with the formatter's output and then cut off, so the cases
    // list only the notes lines. The check is an ASSERT because the cut below makes sense only if
    // that line comes first.
    ASSERT_EQ(bytes.substr(0, own.size()), own);
    EXPECT_EQ(bytes.substr(own.size()), c.lines);

    const NoteRecord record = readNoteRecord();
    const auto& tallies = c.entry.kind == ProgressKind::Hearing ? record.hearing[size_t(c.entry.clef)]
                                                                : record.game[size_t(c.entry.clef)];
    // Counts the spellings that were asked at all, not the questions. A note split over an extra
    // row makes this too large, while a tally put in the wrong row fails the comparison below.
    size_t asked = 0;
    for (size_t note = 0; note < tallies.size(); ++note) asked += tallies[note].asked > 0 ? 1 : 0;
    EXPECT_EQ(asked, c.entry.pitches.size()) << "no spelling merged into another";
    for (const auto& [note, t] : c.entry.pitches) EXPECT_EQ(tallies[note], t) << int(note);
  }
}

TEST_F(SpelledRecord, AReaderBeforeSpellingCountsEveryLineByItsSound) {
  const ProgressEntry entry = entryOf(
      ProgressKind::Hearing, -5,
      {{G_FLAT4, tally(4, 2, {{F_SHARP4, 1}, {A_FLAT4, 1}})}, {B_FLAT4, tally(2, 1, {{A_SHARP4, 1}})},
       {C_FLAT5, tally(1, 0, {{B_FLAT4, 1}})}});
  const std::string lines = progressLines(entry);
  // Skips the entry's own line. The loop then takes one notes line for each pitch, in the order in
  // which the entry holds them.
  size_t at = lines.find('\n') + 1;
  for (const auto& [note, t] : entry.pitches) {
    const size_t end = lines.find('\n', at);
    const std::string line = lines.substr(at, end - at);
    at = end + 1;
    SCOPED_TRACE(line);
    ProgressKind kind{};
    int32_t clef = -1;
    SpelledNote read = 0;
    PitchTally old;
    ASSERT_TRUE(parseNotesLine(withoutSpelling(line), kind, clef, read, old));
    // Without written= only the sound is left: the line for Gb4 must read as the plain 66, F#4.
    EXPECT_EQ(read, plainNote(soundingOf(note)));
    EXPECT_EQ(old.asked, t.asked);
    EXPECT_EQ(old.right, t.right);
    std::map<SpelledNote, int32_t> bySound;
    // Spellings of one sound are added together, since the old wrong= field has a single count for
    // them. For Gb4 the answers F#4 and Ab4 become 66:1 and 68:1.
    for (const auto& [given, count] : t.givenInstead) bySound[plainNote(soundingOf(given))] += count;
    EXPECT_EQ(old.givenInstead, bySound);
  }
}

TEST_F(SpelledRecord, ASpellingThatIsNoneOfTheNotesMakesTheLineUnreadable) {
  const std::string prefix = std::string(WHEN) + " notes hearing ";
  struct Case {
    const char* fields;
    bool reads;
    SpelledNote note;
    std::map<SpelledNote, int32_t> given;
  };
  // A letter is accepted only if one sharp or flat takes it to the sound: 67 lowered by one is 66,
  // but 64 is two away from 62, and 63 is no natural. Naming the plain spelling is allowed in
  // written= and refused in wrongwritten=. There the count must also be above 0 and within what
  // wrong= gave for that sound: 68:2 with 68:69:1 leaves one G#4 and one Ab4.
  const Case cases[] = {
      {"pitch=66 asked=1 right=1 written=65", true, F_SHARP4, {}},  // the plain spelling named
      {"pitch=66 asked=1 right=1 written=67", true, G_FLAT4, {}},
      {"pitch=64 asked=1 right=1 written=65", true, spelledNote(65, -1), {}},  // Fb4
      {"pitch=72 asked=1 right=1 written=71", true, spelledNote(71, 1), {}},   // B#4
      {"pitch=66 asked=1 right=1 written=60", false, 0, {}},
      {"pitch=62 asked=1 right=1 written=63", false, 0, {}},  // D has no other single-sign spelling
      {"pitch=62 asked=1 right=1 written=64", false, 0, {}},
      {"pitch=66 asked=1 right=1 written=200", false, 0, {}},
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:69:1", true, F_SHARP4, {{68, 1}, {A_FLAT4, 1}}},
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:69:2", true, F_SHARP4, {{A_FLAT4, 2}}},
      {"pitch=66 asked=2 right=0 wrong=68:1 wrongwritten=68:69:2", false, 0, {}},  // more than wrong= counted
      {"pitch=66 asked=2 right=0 wrongwritten=68:69:1", false, 0, {}},
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:67:1", false, 0, {}},  // G#4's plain spelling
      {"pitch=66 asked=2 right=0 wrong=67:2 wrongwritten=67:68:1", false, 0, {}},  // G4 has none
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:69:0", false, 0, {}},
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:69", false, 0, {}},
      {"pitch=66 asked=2 right=0 wrong=68:2 wrongwritten=68:69:1,", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ProgressKind kind{};
    int32_t clef = 0;
    SpelledNote note = 0;
    PitchTally t;
    ASSERT_EQ(parseNotesLine(prefix + c.fields, kind, clef, note, t), c.reads);
    // For a refused line only the return value is checked; what the out parameters hold then is
    // left open.
    if (!c.reads) continue;
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(t.givenInstead, c.given);
  }
}

}  // namespace
