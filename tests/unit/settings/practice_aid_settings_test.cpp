// 正解を残す and 苦手な音を多く in vk.ini as KEEP=1 and WEAK=1, written last
// and only when on, and a restart that keeps them and the schedule of the
// notes, which is read from the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "sequence/practice_schedule.h"
#include "settings/progress_history.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// Checks two practice aids as lines of vk.ini, and a practice plan that is worked out afresh from
// the history file. The aids go through exit and start like the other settings. The plan has no
// line in the settings, so it must come out the same after a restart from the record alone. Both
// files are removed around each test, because an old record would add answers to the plan and an
// old vk.ini would turn aids on.
struct PracticeAidSettings : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
    program::restart();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(PracticeAidSettings, BothAidsAreWrittenLastAndOnlyWhenOn) {
  struct Case {
    bool keep, weak;
    std::string bytes;
  } cases[] = {
      {false, false, "VOLUME=50\r\nHISCORE=\r\n"},
      {true, false, "VOLUME=50\r\nHISCORE=\r\nKEEP=1\r\n"},
      {false, true, "VOLUME=50\r\nHISCORE=\r\nWEAK=1\r\n"},
      {true, true, "VOLUME=50\r\nHISCORE=\r\nANSWER=1\r\nCLEF=1\r\nKEEP=1\r\nWEAK=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    forceState().keepAnswer() = c.keep;
    forceState().weakNotesAid() = c.weak;
    // After every key the file held before them.
    if (c.keep && c.weak) {
      // Two older keys are turned on in this case alone, so that the expected text can show KEEP=
      // and WEAK= coming after ANSWER= and CLEF=.
      forceState().showAnswer() = true;
      running().appState.setClef(BassClef);
    }
    program::exit();
    EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), c.bytes);
    program::start();
    EXPECT_EQ(running().appState.keepAnswer(), c.keep);
    EXPECT_EQ(running().appState.weakNotesAid(), c.weak);
  }
}

TEST_F(PracticeAidSettings, BadValuesLeaveTheAidsOff) {
  // The flag is what WEAK= must give; KEEP is expected off throughout. In the first file KEEP=2 is
  // refused, but the WEAK=1 on the next line still counts.
  const std::pair<std::string, bool> cases[] = {
      {"HISCORE=7\r\nKEEP=2\r\nWEAK=1\r\n", true},
      {"HISCORE=7\r\nWEAK=\r\n", false},
      {"HISCORE=7\r\nWEAK=x\r\n", false},
  };
  for (const auto& [bytes, weak] : cases) {
    SCOPED_TRACE(bytes);
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    running().settingsFile.load();
    EXPECT_FALSE(running().appState.keepAnswer());
    EXPECT_EQ(running().appState.weakNotesAid(), weak);
    EXPECT_EQ(running().appState.highScore(), 7);
  }
}

TEST_F(PracticeAidSettings, ARestartKeepsTheScheduleOfEachNote) {
  // Two days ago C4 was right and E4 missed; yesterday C4 right again.
  const std::time_t now = std::time(nullptr);
  const std::string twoDaysAgo = localTimestamp(now - 2 * 86400), yesterday = localTimestamp(now - 86400);
  {
    // The inner block closes the stream, so the lines have reached the file before the record is
    // read.
    std::ofstream file(HISTORY_FILE_NAME);
    file << twoDaysAgo << " hearing level=1 score=90\n"
         << twoDaysAgo << " notes hearing pitch=60 asked=5 right=5\n"
         << twoDaysAgo << " notes hearing pitch=64 asked=5 right=1 wrong=65:4\n"
         << "damaged line notes hearing pitch=62 asked=5 right=0\n"
         << yesterday << " notes hearing pitch=60 asked=4 right=4\n"
         << yesterday << " notes hearing pitch=300 asked=4 right=4\n";
  }
  const int64_t today = progressToday(now);
  // Reads the record from the file again on each call, so the later call owes nothing to the
  // earlier one. The lines written above name no clef and are looked up under treble.
  const auto plan = [&] { return planPractice(readNoteRecord().hearingHistory[TrebleClef], today); };
  const PracticePlan before = plan();
  // C4 was right on two days, giving 2, and is next due tomorrow, two days after its last good
  // one. E4, with 1 right of 5, stays at 0 and has been due since the day it was missed. So E4 is
  // the one note due today.
  EXPECT_EQ(before.notes[60].schedule, (NoteSchedule{true, 2, today + 1}));
  EXPECT_EQ(before.notes[64].schedule, (NoteSchedule{true, 0, today - 2}));
  EXPECT_FALSE(before.notes[62].schedule.seen) << "the damaged line is skipped";
  EXPECT_EQ(before.due, std::vector<uint8_t>{64});
  program::exit();
  program::start();
  const PracticePlan after = plan();
  // D4 is compared too: a note never seen before the restart must still be unseen after it.
  for (uint8_t pitch : {60, 62, 64}) EXPECT_EQ(after.notes[pitch].schedule, before.notes[pitch].schedule);
  EXPECT_EQ(after.due, before.due);
}

}  // namespace
