// The learning aids in vk.ini: written after HISCORE only when chosen, read
// back in any order, and bad values leave the aid at its default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// Exercises the learning aids' keys in vk.ini in both directions. State is set directly, the exit
// writes it, and either a new start or a direct load reads it back. Aids that are off leave no
// line, so a file from a learner who uses none holds just the volume and the high score. On
// reading, a bad value costs its own key alone, while an unknown key ends the reading.
void writeFile(const std::string& bytes) { setFileBytes(SETTINGS_FILE_NAME, bytes); }

std::string readFile() { return fileBytes(SETTINGS_FILE_NAME); }

struct AidSettings : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
  }
  // Cleaning up is the same work as setting up: no vk.ini and a restarted program.
  void TearDown() override { SetUp(); }
};

TEST_F(AidSettings, TheAidsAreWrittenAfterHiscoreOnlyWhenChosen) {
  struct Case {
    int32_t names;
    bool answer;
    std::string bytes;
  };
  // The high score is set here, so HISCORE= has a value, where a run without one writes it empty.
  // The fourth case shows that ANSWER= does not depend on NAMES= being there.
  const Case cases[] = {
      {NoNames, false, "VOLUME=50\r\nHISCORE=1230\r\n"},
      {LetterNames, false, "VOLUME=50\r\nHISCORE=1230\r\nNAMES=1\r\n"},
      {SolfegeNames, true, "VOLUME=50\r\nHISCORE=1230\r\nNAMES=2\r\nANSWER=1\r\n"},
      {NoNames, true, "VOLUME=50\r\nHISCORE=1230\r\nANSWER=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    running().appState.setHighScore(1230);
    running().mainView.setNoteNames(c.names);
    forceState().showAnswer() = c.answer;
    program::exit();
    EXPECT_EQ(readFile(), c.bytes);
    // A new run comes back with the same choices.
    program::start();
    EXPECT_EQ(running().mainView.noteNames(), c.names);
    EXPECT_EQ(running().appState.showAnswer(), c.answer);
    EXPECT_EQ(running().midiOut.volume(), 50);
    EXPECT_EQ(running().appState.highScore(), 1230);
  }
}

TEST_F(AidSettings, LoadTakesWhatItKnowsAndLeavesTheRestAtTheDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t names;
    bool answer;
    int32_t highScore;
  };
  // A bad value and an unknown key differ in how far they reach. After NAMES=ab the next line is
  // still read, so ANSWER=1 counts. After SPEED=1 nothing more is taken: NAMES=2 from before it
  // stays, but the ANSWER=1 behind it is lost.
  const Case cases[] = {
      {"no aid keys", "VOLUME=50\r\nHISCORE=7\r\n", NoNames, false, 7},
      {"both aids", "VOLUME=50\r\nHISCORE=7\r\nNAMES=2\r\nANSWER=1\r\n", SolfegeNames, true, 7},
      {"aids before the others", "ANSWER=1\r\nNAMES=1\r\nHISCORE=7\r\n", LetterNames, true, 7},
      {"an unknown style", "HISCORE=7\r\nNAMES=3\r\nANSWER=1\r\n", NoNames, true, 7},
      // Numbers wrap modulo 2^32 as every number of the file does: this is 3.
      {"a huge style", "HISCORE=7\r\nNAMES=4294967299\r\n", NoNames, false, 7},
      {"letters as the style", "HISCORE=7\r\nNAMES=ab\r\nANSWER=1\r\n", NoNames, true, 7},
      {"an answer out of range", "HISCORE=7\r\nNAMES=1\r\nANSWER=2\r\n", LetterNames, false, 7},
      {"an empty answer is off", "HISCORE=7\r\nANSWER=\r\n", NoNames, false, 7},
      {"an unknown key after the aids stops there", "NAMES=2\r\nSPEED=1\r\nANSWER=1\r\n", SolfegeNames, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The restart clears the aids the case before had loaded; a default expected below would
    // otherwise be checked against an old choice.
    program::restart();
    writeFile(c.bytes);
    running().settingsFile.load();
    EXPECT_EQ(running().mainView.noteNames(), c.names);
    EXPECT_EQ(running().appState.showAnswer(), c.answer);
    EXPECT_EQ(running().appState.highScore(), c.highScore);
  }
}

// The aids for reading at the learner's pace come last, after LANGUAGE=,
// each written only when on, and read back in any order.
TEST_F(AidSettings, ThePaceAidsAreWrittenLastOnlyWhenOn) {
  struct Case {
    bool wait, answerKeys, tonic;
    std::string bytes;
  };
  // The three lines keep the order WAIT, ANSWERKEYS, TONIC, whichever of them are present.
  const Case cases[] = {
      {false, false, false, "VOLUME=50\r\nHISCORE=\r\n"},
      {false, true, true, "VOLUME=50\r\nHISCORE=\r\nANSWERKEYS=1\r\nTONIC=1\r\n"},
      {false, true, false, "VOLUME=50\r\nHISCORE=\r\nANSWERKEYS=1\r\n"},
      {true, false, false, "VOLUME=50\r\nHISCORE=\r\nWAIT=1\r\n"},
      {true, true, true, "VOLUME=50\r\nHISCORE=\r\nWAIT=1\r\nANSWERKEYS=1\r\nTONIC=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    forceState().waitForKeys() = c.wait;
    forceState().answerOnKeys() = c.answerKeys;
    forceState().tonicFirst() = c.tonic;
    program::exit();
    EXPECT_EQ(readFile(), c.bytes);
    // Besides the aids that are on, this start must bring back the ones that are off, which the
    // file shows by having no line for them.
    program::start();
    EXPECT_EQ(running().appState.waitForKeys(), c.wait);
    EXPECT_EQ(running().appState.answerOnKeys(), c.answerKeys);
    EXPECT_EQ(running().appState.tonicFirst(), c.tonic);
  }
  // After the language, and with bad values left off.
  program::start();
  // The last case left all three aids on in the file and the start above has read them, so two are
  // turned off to leave TONIC= alone behind the language.
  forceState().waitForKeys() = forceState().answerOnKeys() = false;
  forceState().tonicFirst() = true;
  program::command(CMD_MENU_LANGUAGE_ENGLISH);
  program::exit();
  EXPECT_EQ(readFile(), "VOLUME=50\r\nHISCORE=\r\nLANGUAGE=en\r\nTONIC=1\r\n");
  program::command(CMD_MENU_LANGUAGE_AUTO);
  // The bad values stand around a good one: 2 is out of range and an empty value is off, yet
  // WAIT=1 between them is taken. VOLUME=40 at the end shows that neither of them stopped the
  // reading.
  writeFile("TONIC=2\r\nWAIT=1\r\nANSWERKEYS=\r\nVOLUME=40\r\n");
  program::restart();
  running().settingsFile.load();
  EXPECT_FALSE(running().appState.tonicFirst());
  EXPECT_TRUE(running().appState.waitForKeys());
  EXPECT_FALSE(running().appState.answerOnKeys());
  EXPECT_EQ(running().midiOut.volume(), 40);
}

}  // namespace
