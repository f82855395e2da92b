// The wrong answer kept: with the answer shown and kept, a wrong answer's set
// waits after its jingle with both the learner's notes and the answer on the
// staff, the learner's wrong notes in red; the answer and the learner's own
// notes can be heard; Play (or its key) goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sequence/random.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

struct KeptAnswer : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_HEARING);
    program::command(CMD_MENU_SHOW_ANSWER);
    program::command(CMD_MENU_KEEP_ANSWER);
    ASSERT_TRUE(running().appState.showAnswer());
    ASSERT_TRUE(running().appState.keepAnswer());
    seedRandom(3335);
  }


  // A wrong answer checked and its jingle played out.
  void answerWronglyAndWaitForTheJingle() {
    playQuestionToInput();
    writeAnswer(false);
    program::command(CMD_CHECK);
    ASSERT_EQ(running().appState.phase(), Phase::Bad);
    for (int i = 0; i < 40 && running().midiOut.activity() != Idle; ++i) program::tick();
    ASSERT_EQ(running().midiOut.activity(), Idle);
  }

  int pixelsOf(Pixel colour) {
    int count = 0;
    for (int y = STAFF_TOP; y < STAFF_BOTTOM; ++y)
      for (int x = STAFF_LEFT; x < STAFF_RIGHT; ++x) count += running().mainView.backBuffer().at(x, y) == colour ? 1 : 0;
    return count;
  }

  // Whether the head of a note the learner wrote is inked in `colour`.
  bool headInked(const NoteEvent& note, Pixel colour) {
    const Point head = notePosition(running().mainView.layout(), note);
    int inked = 0;
    for (int y = head.y - 5; y <= head.y + 5; ++y)
      for (int x = head.x - 6; x <= head.x + 6; ++x) inked += running().mainView.backBuffer().at(x, y) == colour ? 1 : 0;
    return inked >= 6;
  }

  // The notes the synthesiser was told to start, in order.
  std::vector<uint8_t> startedNotes() {
    std::vector<uint8_t> notes;
    for (uint32_t m : program::log().midi)
      if ((m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0) notes.push_back(uint8_t(m >> 8));
    return notes;
  }

  void key(Key key) {
    program::keyDown(key);
    program::keyUp(key);
  }
};

TEST_F(KeptAnswer, AWrongAnswerStaysWithItsWrongNotesMarkedUntilPlay) {
  answerWronglyAndWaitForTheJingle();
  // Long after the jingle the set still waits, for as long as the learner likes.
  for (int i = 0; i < 200; ++i) program::tick();
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_TRUE(running().appState.answerKept());
  EXPECT_EQ(running().appState.counter(), 1);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, ENABLED, DISABLED}));
  EXPECT_GT(pixelsOf(ANSWER_COLOUR), 0);
  ASSERT_EQ(running().noteSequence.userCount(), running().noteSequence.questionCount);
  for (int i = 0; i < running().noteSequence.userCount(); ++i) {
    const NoteEvent& written = running().noteSequence.userNotes[size_t(i)];
    SCOPED_TRACE("learner's note " + std::to_string(i));
    // Only the note that differs from the answer is red; the others stay black.
    EXPECT_EQ(headInked(written, WRONG_NOTE_COLOUR), i == 1);
  }

  // Play goes on to the next question, which takes answer and notes away.
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_FALSE(running().appState.answerKept());
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  EXPECT_EQ(pixelsOf(ANSWER_COLOUR), 0);
  EXPECT_EQ(pixelsOf(WRONG_NOTE_COLOUR), 0);
  EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
  ASSERT_TRUE(tickWhile(Phase::Playing));
  EXPECT_EQ(running().appState.phase(), Phase::Input);
  EXPECT_EQ(running().appState.counter(), 1);
}

TEST_F(KeptAnswer, TheAnswerAndTheLearnersNotesAreHeardByMenuAndKey) {
  answerWronglyAndWaitForTheJingle();
  std::vector<uint8_t> asked, written;
  for (int i = 0; i < running().noteSequence.questionCount; ++i) asked.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
  for (int i = 0; i < running().noteSequence.userCount(); ++i) written.push_back(running().noteSequence.userNotes[size_t(i)].pitch);
  ASSERT_NE(asked, written);
  struct Case {
    const char* how;
    int command;  // 0: the key below
    Key key;
    const std::vector<uint8_t>& heard;
  };
  const Case cases[] = {
      {"menu: the question again", CMD_MENU_HEAR_AGAIN, Key::None, asked},
      {"menu: my own notes", CMD_MENU_HEAR_OWN, Key::None, written},
      {"key R", 0, Key::R, asked},
      {"key M", 0, Key::M, written},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    program::log().midi.clear();
    if (c.command) program::command(c.command);
    else key(c.key);
    for (int i = 0; i < 40 && running().midiOut.activity() != Idle; ++i) program::tick();
    EXPECT_EQ(startedNotes(), c.heard);
    // Hearing changes nothing of the set: it still waits, as it was.
    EXPECT_EQ(running().appState.phase(), Phase::Bad);
    EXPECT_TRUE(running().appState.answerKept());
    EXPECT_EQ(running().appState.counter(), 1);
    EXPECT_GT(pixelsOf(ANSWER_COLOUR), 0);
  }
}

TEST_F(KeptAnswer, TheLastQuestionsWrongAnswerWaitsAndPlayEndsTheSet) {
  program::log().dialogScript = {IDOK};
  for (int q = 0; q < 9; ++q) {
    playQuestionToInput();
    writeAnswer(true);
    program::command(CMD_CHECK);
    ASSERT_TRUE(tickWhile(Phase::Good));
  }
  answerWronglyAndWaitForTheJingle();
  for (int i = 0; i < 50; ++i) program::tick();
  EXPECT_TRUE(program::log().dialogs.empty());
  EXPECT_TRUE(running().appState.answerKept());
  program::command(CMD_PLAY);
  ASSERT_EQ(program::log().dialogs.size(), 1u);
  EXPECT_EQ(program::log().dialogs[0].templateName, "IDD_HEARING_SCORE");
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.score(), 90);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
}

TEST_F(KeptAnswer, StopEndsTheWaitAndEitherAidOffGoesOnAsBefore) {
  answerWronglyAndWaitForTheJingle();
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_FALSE(running().appState.answerKept());
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));

  struct Case {
    const char* what;
    int turnedOff;
  };
  for (const Case c : {Case{"answer not shown", CMD_MENU_SHOW_ANSWER}, Case{"not kept", CMD_MENU_KEEP_ANSWER}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    program::command(c.turnedOff);
    playQuestionToInput();
    writeAnswer(false);
    program::command(CMD_CHECK);
    ASSERT_TRUE(tickWhile(Phase::Bad));
    EXPECT_EQ(running().appState.phase(), Phase::Playing);
    EXPECT_FALSE(running().appState.answerKept());
  }
}

}  // namespace
