// What a screen reader is told unasked while the exercises run: each note as
// it reaches the game's judge line, once, and each hearing question's result;
// nothing else, so that speech never crowds the learner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

using Said = std::vector<std::string>;

Said& said() { return program::log().announcements; }

const NoteEvent& judged() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)]; }

TEST(Announcements, EachGameNoteIsToldOnceAsItReachesTheJudgeLine) {
  program::start();
  program::command(CMD_MODE_GAME);
  program::log().dialogScript = {IDOK};
  program::command(CMD_PLAY);
  ASSERT_EQ(running().appState.phase(), Phase::Playing);

  // The names of the notes seen at the judge line, a new one at each step.
  static const char* const NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  Said expected;
  int rests = 0;
  for (int step = 0; step < 24; ++step) {
    program::tick();
    ASSERT_NE(running().appState.phase(), Phase::Ready);
    const uint8_t pitch = judged().pitch;
    if (pitch == 0) {
      ++rests;
      continue;
    }
    expected.push_back(std::string(NAMES[pitch % 12]) + std::to_string(pitch / 12 - 1));
    ASSERT_EQ(said(), expected) << "step " << step;
    // Playing it redraws the status line with the score: nothing new is told.
    pressKey(pitch);
    ASSERT_EQ(said(), expected) << "after the key, step " << step;
  }
  EXPECT_GT(rests, 0);  // the stream opens with rests, which are not told
  EXPECT_GE(expected.size(), 12u);
}

TEST(Announcements, EachHearingQuestionsResultIsTold) {
  program::start();
  program::command(CMD_MODE_HEARING);
  program::log().dialogScript = {IDOK};
  // With the answer shown, a wrong answer redraws the staff as well as the
  // status line: it is still told once.
  program::command(CMD_MENU_SHOW_ANSWER);
  ASSERT_TRUE(running().appState.showAnswer());
  const bool right[] = {true, false, false, true};
  Said expected;
  for (bool answerRight : right) {
    playQuestionToInput();
    EXPECT_EQ(said(), expected);  // the question's notes are not told
    writeAnswer(answerRight);
    program::command(CMD_CHECK);
    expected.push_back(answerRight ? "正解" : "不正解");
    EXPECT_EQ(said(), expected);
    // The jingle's ticks redraw the view; the result is not told again.
    ASSERT_TRUE(tickWhile(running().appState.phase()));
    EXPECT_EQ(said(), expected);
  }
}

TEST(Announcements, FreePlayAndWritingNotesTellNothingUnasked) {
  program::start();
  for (uint8_t note : {60, 62, 64}) pressKey(note);
  program::command(CMD_MODE_RECORD);
  for (uint8_t note : {60, 64}) pressKey(note);
  program::command(CMD_MODE_HEARING);
  program::command(CMD_MODE_KEYBOARD);
  EXPECT_EQ(said(), Said{});
}

}  // namespace
