// The aid that waits for the right key: the game's notes stand still until
// played, and the staff of the normal mode is practised note by note and
// chord by chord; both end in the same result and a `waited` record line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sequence/mini_game.h"
#include "settings/progress_history.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

std::string history() {
  std::ifstream file(HISTORY_FILE_NAME, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The record's `waited` line, its fields after the date as one string.
std::string waitedLine() {
  std::istringstream lines(history());
  for (std::string line; std::getline(lines, line);)
    if (line.find(" waited ") != std::string::npos) return line.substr(line.find(" waited ") + 1);
  return {};
}

uint8_t noteAtJudge() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)].pitch; }

uint8_t anotherWhiteKey(uint8_t note) { return note == 60 ? 62 : 60; }

struct WaitAid : ::testing::Test {
  void SetUp() override {
    std::remove(HISTORY_FILE_NAME);
    program::start();
  }
  void TearDown() override { std::remove(HISTORY_FILE_NAME); }

  const recording::DialogRecord* resultDialog() const {
    for (const recording::DialogRecord& d : program::log().dialogs)
      if (d.templateName == "IDD_WAIT_RESULT") return &d;
    return nullptr;
  }
};

TEST(WaitSummary, CountsTheNotesTheFirstTriesAndTheMedianAndSlowestTimes) {
  struct Case {
    std::vector<WaitedNote> waited;
    WaitSummary summary;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{1500, 0}}, {1, 1, 1500, 1500}},
      {{{900, 0}, {4000, 2}, {1200, 0}}, {3, 2, 1200, 4000}},
      // An even count: the mean of the two middle times.
      {{{1000, 1}, {3000, 0}, {2000, 0}, {8000, 3}}, {4, 2, 2500, 8000}},
  };
  for (const Case& c : cases) EXPECT_EQ(summarizeWaits(c.waited), c.summary);
}

TEST_F(WaitAid, TheGameWaitsForTheRightKeyCountsTheWrongOnesAndMovesOnAtOnce) {
  program::command(CMD_MODE_GAME);
  program::command(CMD_MENU_WAIT);
  ASSERT_TRUE(running().appState.waitForKeys());
  running().appState.setHighScore(900);
  program::log().timer.clear();
  program::command(CMD_PLAY);
  // No pace: the timer is never armed, and the first note stands at the
  // judge line at once.
  EXPECT_TRUE(program::log().timer.empty());
  EXPECT_EQ(running().noteSequence.scrollPosition, 4);
  const uint8_t first = noteAtJudge();
  ASSERT_NE(first, 0);
  // Ticks that still arrive move nothing.
  for (int i = 0; i < 5; ++i) program::tick();
  EXPECT_EQ(running().noteSequence.scrollPosition, 4);

  // A wrong key: marked, counted, and the note waits on.
  pressKey(anotherWhiteKey(first));
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_EQ(running().mainView.wrongKeyMarked(), anotherWhiteKey(first));
  EXPECT_EQ(running().noteSequence.scrollPosition, 4);
  // The right one moves on at once, with the points of a hit after a miss.
  pressKey(first);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  EXPECT_EQ(running().appState.score(), POINTS_FOR_HIT_AFTER_MISS);
  EXPECT_EQ(running().noteSequence.scrollPosition, 5);
  EXPECT_EQ(running().mainView.wrongKeyMarked(), 0);

  // The other 49 right at the first try; the last one ends the game.
  program::log().dialogScript.push_back(IDOK);
  for (int i = 0; i < 49; ++i) pressKey(noteAtJudge());
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.score(), POINTS_FOR_HIT_AFTER_MISS + 49 * POINTS_FOR_HIT);
  // An untimed game is no high score.
  EXPECT_EQ(running().appState.highScore(), 900);
  const recording::DialogRecord* result = resultDialog();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->items.at(1030), "50");
  EXPECT_EQ(result->items.at(1031), "49");
  EXPECT_TRUE(result->ended);
  for (const recording::DialogRecord& d : program::log().dialogs) EXPECT_NE(d.templateName, "IDD_GAME_SCORE");

  // The record: each note's time and wrong keys, the summary, and the notes'
  // lines with the times of the right answers.
  const std::string line = waitedLine();
  EXPECT_EQ(line.rfind("waited what=game notes=50 first=49 median=", 0), 0u) << line;
  EXPECT_NE(line.find(" wrongs=1,0,0,"), std::string::npos) << line;
  EXPECT_EQ(line.find("stopped"), std::string::npos) << line;
  EXPECT_NE(history().find(" notes game pitch=" + std::to_string(first) + " "), std::string::npos);
  EXPECT_NE(history().find("wrong=" + std::to_string(anotherWhiteKey(first)) + ":1"), std::string::npos);
  // Readers that chart games see no game in it.
  EXPECT_TRUE(readProgress().empty());
}

TEST_F(WaitAid, StopEndsAWaitedGameWithItsResultAndAStoppedRecord) {
  program::command(CMD_MODE_GAME);
  forceState().waitForKeys() = true;
  program::command(CMD_PLAY);
  pressKey(noteAtJudge());
  pressKey(noteAtJudge());
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  const recording::DialogRecord* result = resultDialog();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->items.at(1030), "2");
  EXPECT_NE(waitedLine().find(" stopped=1"), std::string::npos) << waitedLine();
  EXPECT_EQ(running().mainView.wrongKeyMarked(), 0);
}

TEST_F(WaitAid, TheAidIsChosenOnlyBeforeAGameOrAPracticeInTheModesThatWait) {
  struct Case {
    Mode mode;
    bool offered;
  };
  for (const Case c : {Case{Mode::Keyboard, true}, Case{Mode::Game, true}, Case{Mode::Record, false}, Case{Mode::Hearing, false}}) {
    program::start();
    program::command(c.mode == Mode::Keyboard ? CMD_MODE_KEYBOARD : c.mode == Mode::Game   ? CMD_MODE_GAME
                                                          : c.mode == Mode::Record ? CMD_MODE_RECORD
                                                                             : CMD_MODE_HEARING);
    program::command(CMD_MENU_WAIT);
    EXPECT_EQ(running().appState.waitForKeys(), c.offered) << c.mode;
  }
  program::command(CMD_MODE_GAME);
  forceState().waitForKeys() = true;
  program::command(CMD_PLAY);
  program::command(CMD_MENU_WAIT);
  EXPECT_TRUE(running().appState.waitForKeys());
}

TEST_F(WaitAid, EveryClefAndTheRangeAidWaitAlike) {
  struct Case {
    int32_t clef;
    NoteSpan span;
  };
  // The range aid's span: E4 to A4 (white keys 16 to 19) on the treble staff.
  for (const Case c : {Case{BassClef, {}}, Case{GrandStaff, {}}, Case{TrebleClef, {16, 19}}}) {
    SCOPED_TRACE(c.clef);
    program::start();
    program::command(CMD_MODE_GAME);
    ASSERT_TRUE(running().appState.setClef(c.clef) || c.clef == TrebleClef);
    ASSERT_TRUE(running().appState.setPracticeSpan(c.span));
    forceState().waitForKeys() = true;
    program::command(CMD_PLAY);
    for (int i = 0; i < 3; ++i) {
      const uint8_t asked = noteAtJudge();
      if (c.span.isSet()) {
        EXPECT_GE(asked, WHITE_KEY_NOTES[16]);
        EXPECT_LE(asked, WHITE_KEY_NOTES[19]);
      }
      const int32_t at = running().noteSequence.scrollPosition;
      pressKey(anotherWhiteKey(asked));
      EXPECT_EQ(running().noteSequence.scrollPosition, at);
      EXPECT_EQ(running().mainView.wrongKeyMarked(), anotherWhiteKey(asked));
      pressKey(asked);
      EXPECT_EQ(running().noteSequence.scrollPosition, at + 1);
    }
    program::log().dialogScript.push_back(IDOK);
    program::command(CMD_STOP);
    EXPECT_NE(waitedLine().find("notes=3 first=0 "), std::string::npos) << waitedLine();
    std::remove(HISTORY_FILE_NAME);
  }
}

struct StaffPractice : WaitAid {
  // Two bars: C4 and E4 as half notes, the chord C4 E4 G4 as a whole note,
  // then D4 as a whole note.
  void writeStaff() {
    for (const NoteEvent& n : {NoteEvent{0, unitsOf(NoteLength::Half), 60, 0, 0}, NoteEvent{32, unitsOf(NoteLength::Half), 64, 0, 0},
                               NoteEvent{64, unitsOf(NoteLength::Whole), 60, 0, 0}, NoteEvent{64, unitsOf(NoteLength::Whole), 64, 0, 0},
                               NoteEvent{64, unitsOf(NoteLength::Whole), 67, 0, 0}, NoteEvent{128, unitsOf(NoteLength::Whole), 62, 0, 0}})
      ASSERT_TRUE(running().noteSequence.addNote(n));
  }
  static void keyDown(int key) { program::keyDown(Key(key)); }
  static void keyUp(int key) { program::keyUp(Key(key)); }
};

TEST_F(StaffPractice, PlayFollowsTheLearnerNoteByNoteAndChordByChord) {
  writeStaff();
  forceState().waitForKeys() = true;
  program::log().midi.clear();
  program::log().timer.clear();
  program::command(CMD_PLAY);
  // Nothing plays by itself: a cursor waits at the first note, and the hint
  // comes only after four seconds.
  EXPECT_TRUE(program::log().midi.empty());
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
  EXPECT_EQ(running().mainView.waitCursorTime(), 0);
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{4000}));
  EXPECT_FALSE(running().mainView.keyHinted(60));
  program::tick();
  EXPECT_TRUE(running().mainView.keyHinted(60));

  // A wrong key is marked and the cursor stays; the right one moves on.
  pressKey(62);
  EXPECT_EQ(running().mainView.wrongKeyMarked(), 62);
  EXPECT_EQ(running().mainView.waitCursorTime(), 0);
  pressKey(60);
  EXPECT_EQ(running().mainView.waitCursorTime(), 32);
  EXPECT_EQ(running().mainView.wrongKeyMarked(), 0);
  EXPECT_FALSE(running().mainView.keyHinted(60));
  pressKey(64);
  EXPECT_EQ(running().mainView.waitCursorTime(), 64);

  // The chord waits until all its notes are held: A and D (C4, E4) held
  // do not move on; G (G4) with them does.
  keyDown('A');
  keyDown('D');
  EXPECT_EQ(running().mainView.waitCursorTime(), 64);
  keyUp('A');
  keyDown('G');
  EXPECT_EQ(running().mainView.waitCursorTime(), 64);
  keyDown('A');
  EXPECT_EQ(running().mainView.waitCursorTime(), 128);
  for (int key : {'A', 'D', 'G'}) keyUp(key);

  // The last note ends the practice with the result.
  program::log().dialogScript.push_back(IDOK);
  pressKey(62);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().mainView.waitCursorTime(), -1);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  const recording::DialogRecord* result = resultDialog();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->items.at(1030), "4");
  EXPECT_EQ(result->items.at(1031), "3");
  // The staff is as it was written.
  EXPECT_EQ(running().noteSequence.userCount(), 6);
  const std::string line = waitedLine();
  EXPECT_EQ(line.rfind("waited what=staff notes=4 first=3 ", 0), 0u) << line;
  EXPECT_NE(line.find(" wrongs=1,0,0,0"), std::string::npos) << line;
  EXPECT_EQ(history().find(" notes "), std::string::npos);
}

TEST_F(StaffPractice, TheMouseStrikesAChordsNotesOneAfterAnotherAndTheStaffCannotBeChanged) {
  writeStaff();
  forceState().waitForKeys() = true;
  program::command(CMD_PLAY);
  pressKey(60);
  pressKey(64);
  for (uint8_t key : {60, 64}) {
    pressKey(key);
    EXPECT_EQ(running().mainView.waitCursorTime(), 64);
  }
  // A click on the staff writes nothing while it is practised.
  program::click(200, 130);
  EXPECT_EQ(running().noteSequence.userCount(), 6);
  pressKey(67);
  EXPECT_EQ(running().mainView.waitCursorTime(), 128);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_NE(resultDialog(), nullptr);
  EXPECT_NE(waitedLine().find("what=staff notes=3 first=3 "), std::string::npos) << waitedLine();
}

TEST_F(StaffPractice, WithoutTheAidPlayPlaysTheStaffAsBefore) {
  writeStaff();
  program::log().midi.clear();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().mainView.waitCursorTime(), -1);
  ASSERT_TRUE(tickWhile(Phase::Playing, 40));
  EXPECT_EQ(program::log().midi.size(), 12u);
  EXPECT_EQ(resultDialog(), nullptr);
}

}  // namespace
