// The range aid: a span of white keys chosen in its dialog keeps every
// hearing question and every game note within it, in each clef; it is
// refused outside the clef's staves, taken away by a clef that cannot write
// it, and kept in vk.ini only while set.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/key_notes.h"
#include "sequence/random.h"
#include "settings/progress_history.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

constexpr int32_t C4 = 14, G4 = 18, G2 = 4, A2 = 5, C3 = 7, G3 = 11, C2 = 0, C6 = 28;

struct PracticeSpan : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::start();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
  }
};

struct SpanCase {
  int32_t clef;
  NoteSpan span;
};

const SpanCase SPANS[] = {
    {TrebleClef, {C4, G4}},  // the five-finger position
    {TrebleClef, {C3, C4}},  // below every treble question
    {BassClef, {C3, G3}},
    {BassClef, {G2, A2}},  // two keys: the walks must still find their way
    {GrandStaff, {G3, G4}},
    {GrandStaff, {C2, C6}},
};

TEST_F(PracticeSpan, EveryQuestionAndGameNoteStaysWithinTheSpan) {
  for (const SpanCase& c : SPANS) {
    const uint8_t lowest = WHITE_KEY_NOTES[size_t(c.span.lowest)];
    const uint8_t highest = WHITE_KEY_NOTES[size_t(c.span.highest)];
    for (uint32_t seed : {5u, 1700000000u, 1700123457u}) {
      SCOPED_TRACE("clef " + std::to_string(c.clef) + " span " + std::to_string(lowest) + ".." +
                   std::to_string(highest) + " seed " + std::to_string(seed));
      seedRandom(seed);
      for (int32_t level = 1; level <= 5; ++level) {
        running().noteSequence.generateQuestion(level, c.clef, c.span);
        ASSERT_EQ(running().noteSequence.questionCount, level <= 3 ? 5 : 7);
        for (int32_t i = 0; i < running().noteSequence.questionCount; ++i) {
          const NoteEvent& note = running().noteSequence.questionNotes[size_t(i)];
          EXPECT_GE(note.pitch, lowest) << "level " << level;
          EXPECT_LE(note.pitch, highest) << "level " << level;
          EXPECT_FALSE(isBlackKey(note.pitch));
          EXPECT_EQ(note.staff, c.clef == GrandStaff && note.pitch < 60 ? LowerStaff : UpperStaff);
        }
      }
      running().noteSequence.generateGameStream(c.clef, c.span);
      for (int slot = 4; slot < 54; ++slot) {
        const NoteEvent& note = running().noteSequence.userNotes[size_t(slot)];
        EXPECT_GE(note.pitch, lowest) << "slot " << slot;
        EXPECT_LE(note.pitch, highest) << "slot " << slot;
      }
    }
  }
}

TEST_F(PracticeSpan, PlayAndTheGameUseTheSpanChosenInTheDialog) {
  program::command(CMD_MENU_CLEF_BASS);
  // The dialog offers the bass staff's white keys, C2 to E4, all of them
  // chosen while no span is set; the learner picks G2 .. A2.
  program::log().spanAnswers = {{platform::SpanAnswer::Set, G2, A2}};
  program::command(CMD_MENU_RANGE);
  ASSERT_EQ(program::log().spanDialogs.size(), 1u);
  const auto& offered = program::log().spanDialogs[0];
  ASSERT_EQ(offered.names.size(), 17u);
  EXPECT_EQ(offered.names.front(), "C2");
  EXPECT_EQ(offered.names[14], "C4");
  EXPECT_EQ(offered.names.back(), "E4");
  EXPECT_EQ(offered.lowest, 0);
  EXPECT_EQ(offered.highest, 16);
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{G2, A2}));
  EXPECT_TRUE(menuItemState(running(), CMD_MENU_RANGE).checked);

  program::command(CMD_MODE_GAME);
  program::command(CMD_PLAY);
  for (int slot = 4; slot < 54; ++slot) {
    const uint8_t pitch = running().noteSequence.userNotes[size_t(slot)].pitch;
    ASSERT_TRUE(pitch == 43 || pitch == 45) << slot;
  }
  program::log().dialogScript = {IDOK};
  program::command(CMD_STOP);

  // Opened again it shows the span; 指定しない takes it away, cancel keeps it.
  program::log().spanAnswers = {{platform::SpanAnswer::Cancelled, 0, 0}, {platform::SpanAnswer::Cleared, 0, 0}};
  program::command(CMD_MENU_RANGE);
  EXPECT_EQ(program::log().spanDialogs[1].lowest, G2);
  EXPECT_EQ(program::log().spanDialogs[1].highest, A2);
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{G2, A2}));
  program::command(CMD_MENU_RANGE);
  EXPECT_FALSE(running().appState.practiceSpan().isSet());
}

TEST_F(PracticeSpan, UnderAKeyTheSpanIsOfTheKeysNotesBlackKeysAmongThem) {
  // D major: the dialog names each letter as the key alters it and says the
  // span is of the key's notes; C major and no key keep the white keys' names.
  program::command(CMD_MENU_KEY_C_MAJOR + 2);
  constexpr int32_t F4 = 17, C5 = 21;
  program::log().spanAnswers = {{platform::SpanAnswer::Set, F4 - C3, C5 - C3}};
  program::command(CMD_MENU_RANGE);
  ASSERT_EQ(program::log().spanDialogs.size(), 1u);
  const auto& offered = program::log().spanDialogs[0];
  EXPECT_TRUE(offered.keysNotes);
  ASSERT_EQ(offered.names.size(), 22u);
  EXPECT_EQ(offered.names[0], "C♯3");
  EXPECT_EQ(offered.names[F4 - C3], "F♯4");
  EXPECT_EQ(offered.names[G4 - C3], "G4");
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{F4, C5}));

  // Every question and game note is one of the key's notes from F♯4 to C♯5,
  // its black keys F♯ and C♯ among those drawn.
  const std::vector<int> scale = {66, 67, 69, 71, 73};
  std::set<int> drawn;
  for (uint32_t seed : {5u, 1700000000u}) {
    seedRandom(seed);
    for (int32_t level = 1; level <= 5; ++level) {
      running().noteSequence.generateQuestion(level, TrebleClef, running().appState.practiceSpan(), 2);
      for (int32_t i = 0; i < running().noteSequence.questionCount; ++i)
        drawn.insert(soundingPitch(running().noteSequence.questionNotes[size_t(i)]));
    }
    running().noteSequence.generateGameStream(TrebleClef, running().appState.practiceSpan(), 2);
    for (int slot = 4; slot < 54; ++slot) drawn.insert(soundingPitch(running().noteSequence.userNotes[size_t(slot)]));
  }
  for (int pitch : drawn) EXPECT_NE(std::find(scale.begin(), scale.end(), pitch), scale.end()) << pitch;
  EXPECT_TRUE(drawn.count(66) && drawn.count(73));

  for (int32_t key : {CMD_MENU_KEY_C_MAJOR, CMD_MENU_KEY_NONE}) {
    program::command(key);
    program::command(CMD_MENU_RANGE);
    const auto& plain = program::log().spanDialogs.back();
    EXPECT_FALSE(plain.keysNotes);
    EXPECT_EQ(plain.names[0], "C3");
    EXPECT_EQ(plain.names[F4 - C3], "F4");
  }
  // F major lowers its B: B♭3 in the list.
  program::command(CMD_MENU_KEY_C_MAJOR - 1);
  program::command(CMD_MENU_RANGE);
  EXPECT_EQ(program::log().spanDialogs.back().names[6], "B♭3");
}

// Under a key the dialog offers the span's black keys for the game: ticked,
// the stream draws every black key between the span's ends, those outside
// the key too, spelled as the key spells them and judged by their sound;
// kept in vk.ini as RANGEBLACK=1, last, only while ticked.
TEST_F(PracticeSpan, UnderAKeyTheGameCanTakeInTheSpansBlackKeys) {
  constexpr int32_t C5 = 21;
  program::command(CMD_MENU_RANGE);
  EXPECT_FALSE(program::log().spanDialogs.back().blackKeysOffered) << "no key: white keys only";

  program::command(CMD_MENU_KEY_C_MAJOR);
  platform::SpanChoice ticked{platform::SpanAnswer::Set, C4 - C3, C5 - C3};
  ticked.blackKeys = true;
  program::log().spanAnswers = {ticked};
  program::command(CMD_MENU_RANGE);
  EXPECT_TRUE(program::log().spanDialogs.back().blackKeysOffered);
  EXPECT_FALSE(program::log().spanDialogs.back().blackKeys);
  ASSERT_EQ(running().appState.practiceSpan(), (NoteSpan{C4, C5, true}));
  program::command(CMD_MENU_RANGE);
  EXPECT_TRUE(program::log().spanDialogs.back().blackKeys) << "the box shows what was ticked";

  struct Case {
    int32_t key;
    int lowest, highest;    // the letters C4 and C5 as the key alters them
    std::set<int> outside;  // the black keys outside the key between them
    uint8_t sign;           // how the key spells them
  };
  const Case cases[] = {{0, 60, 72, {61, 63, 66, 68, 70}, SHARP_ACCIDENTAL},
                        {-1, 60, 72, {61, 63, 66, 68}, FLAT_ACCIDENTAL},
                        {2, 61, 73, {63, 68, 70}, SHARP_ACCIDENTAL}};
  const NoteSpan span = running().appState.practiceSpan();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      seedRandom(seed);
      running().noteSequence.generateGameStream(TrebleClef, span, c.key);
      for (int slot = 4; slot < 54; ++slot) {
        const NoteEvent& n = running().noteSequence.userNotes[size_t(slot)];
        const int sounding = soundingPitch(n);
        drawn.insert(sounding);
        ASSERT_GE(sounding, c.lowest);
        ASSERT_LE(sounding, c.highest);
        ASSERT_FALSE(isBlackKey(n.pitch)) << "written on a white key's line";
        if (c.outside.count(sounding)) ASSERT_EQ(n.accidentals, c.sign);
        running().noteSequence.scrollPosition = slot;
        ASSERT_EQ(running().noteSequence.judgeSoundingKey(uint8_t(sounding)), Hit);
      }
    }
    for (int black : c.outside) EXPECT_TRUE(drawn.count(black)) << black;
  }

  // Without a key, and with the box left empty, the stream is the one drawn before.
  for (const auto& [key, with] : {std::pair{NO_KEY, NoteSpan{C4, C5, true}}, std::pair{0, NoteSpan{C4, C5, false}}}) {
    seedRandom(9);
    running().noteSequence.generateGameStream(TrebleClef, with, key);
    const auto drawnWith = running().noteSequence.userNotes;
    seedRandom(9);
    running().noteSequence.generateGameStream(TrebleClef, {C4, C5}, key);
    EXPECT_EQ(running().noteSequence.userNotes, drawnWith) << key;
    if (key == 0)
      for (const NoteEvent& n : drawnWith) EXPECT_FALSE(isBlackKey(soundingPitch(n)) && n.pitch != 0);
  }

  running().midiOut.setVolume(50);
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\nRANGE=6072\r\nKEY=0\r\nRANGEBLACK=1\r\n");
  program::start();
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{C4, C5, true}));
  for (const char* bytes : {"RANGEBLACK=1\r\n", "RANGE=6072\r\nRANGEBLACK=2\r\n"}) {
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    running().settingsFile.load();
    EXPECT_FALSE(running().appState.practiceSpan().blackKeys) << bytes;
  }
}

TEST_F(PracticeSpan, ASpanOutsideTheClefsStavesIsRefusedOrTakenAway) {
  EXPECT_FALSE(running().appState.setPracticeSpan({G2, A2})) << "the treble staff writes from C3";
  EXPECT_FALSE(running().appState.setPracticeSpan({C4, C4})) << "one key is no span";
  EXPECT_FALSE(running().appState.setPracticeSpan({G4, C4}));
  EXPECT_TRUE(running().appState.setPracticeSpan({C4, G4}));
  program::command(CMD_MENU_CLEF_GRAND);
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{C4, G4})) << "the grand staff writes it too";
  program::command(CMD_MENU_CLEF_BASS);
  EXPECT_FALSE(running().appState.practiceSpan().isSet()) << "the bass staff ends at E4";
}

TEST_F(PracticeSpan, TheSpanIsKeptInVkIniOnlyWhileSet) {
  running().midiOut.setVolume(50);
  running().appState.setPracticeSpan({C4, G4});
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\nRANGE=6067\r\n");
  program::start();
  EXPECT_EQ(running().appState.practiceSpan(), (NoteSpan{C4, G4}));
  running().appState.setPracticeSpan({});
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\n");

  // What a hand or a damaged file may hold: black keys, one key, a span the
  // clef cannot write, and a bass span read after its clef.
  const std::pair<const char*, NoteSpan> files[] = {
      {"RANGE=6167\r\n", {}},
      {"RANGE=6060\r\n", {}},
      {"RANGE=6760\r\n", {}},
      {"RANGE=4345\r\n", {}},
      {"RANGE=x\r\n", {}},
      {"CLEF=1\r\nRANGE=4345\r\n", {G2, A2}},
  };
  for (const auto& [bytes, span] : files) {
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    running().settingsFile.load();
    EXPECT_EQ(running().appState.practiceSpan(), span) << bytes;
  }
}

}  // namespace
