// The result dialogs of a hearing set and of a game, answered by the
// recording platform's button script.
#include <gtest/gtest.h>

#include <string>

#include "sequence/hearing_exercise.h"
#include "sequence/mini_game.h"
#include "tests/support/program.h"

namespace {

// The five messages stand from lowest to highest. Both dialogs draw on them, but each has its own
// score bands, so a changed limit in one test says nothing about the other.
const char* const WEAK = "う～～ん。　　もうひといき！";
const char* const CLOSE = "もうちょっとだ！　　ガンバって！！";
const char* const WELL_DONE = "よくできました！　　次回もガンバってネ。";
const char* const NEARLY_PERFECT = "やった～　　次はパーフェクトをめざそう！";
const char* const PERFECT = "すご～～い！！　　パーフェクト！！";

struct Dialogs : ::testing::Test {
  void SetUp() override { program::start(); }

  // Run a dialog first: back() on an empty log is undefined.
  const recording::DialogRecord& lastDialog() { return program::log().dialogs.back(); }
};

TEST_F(Dialogs, TheHearingResultShowsLevelScoreAndMessage) {
  struct Case {
    int32_t level, score;
    const char* message;
  };
  // The rows stand on both sides of each limit: 50 is still WEAK and 51 CLOSE, then 70 and 71, 80
  // and 81, 90 and 91. A limit itself belongs to the lower band.
  const Case cases[] = {
      {1, 100, PERFECT}, {2, 91, PERFECT},        {3, 90, NEARLY_PERFECT}, {4, 81, NEARLY_PERFECT},
      {5, 80, WELL_DONE}, {5, 71, WELL_DONE},     {1, 70, CLOSE},          {1, 60, CLOSE},
      {1, 51, CLOSE},     {2, 50, WEAK},          {1, 0, WEAK},
  };
  for (const Case& c : cases) {
    // A run uses up the buttons it reads, so each case needs a fresh script.
    program::log().dialogScript = {IDOK};
    runHearingScoreDialog(c.level, c.score);
    const auto& d = lastDialog();
    EXPECT_EQ(d.templateName, "IDD_HEARING_SCORE");
    EXPECT_EQ(d.items.at(1023), std::to_string(c.level));
    EXPECT_EQ(d.items.at(1025), std::to_string(c.score));
    EXPECT_EQ(d.items.at(1026), c.message) << c.score;
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.result, IDOK);
  }
}

TEST_F(Dialogs, TheHearingResultClosesOnOkOnly) {
  // With no OK in the script the run stops when the buttons run out, and the record stays not
  // ended.
  program::log().dialogScript = {IDCANCEL, IDCANCEL};
  runHearingScoreDialog(3, 40);
  EXPECT_FALSE(lastDialog().ended);
  program::log().dialogScript = {IDCANCEL, IDOK, IDCANCEL};
  runHearingScoreDialog(3, 40);
  EXPECT_TRUE(lastDialog().ended);
  EXPECT_EQ(program::log().dialogScript.size(), 1u);  // nothing read after OK
}

TEST_F(Dialogs, TheGameResultShowsScoreHighScoreAndMessage) {
  struct Case {
    int32_t score;
    const char* message;
  };
  // Here the bands change between 3500 and 3600, 6000 and 6050, 8000 and 8100, 13000 and 13100;
  // the exact limits inside those gaps are not pinned.
  const Case cases[] = {
      {0, WEAK},           {3500, WEAK},           {3600, CLOSE},           {6000, CLOSE},    {6050, WELL_DONE},
      {8000, WELL_DONE},   {8100, NEARLY_PERFECT}, {13000, NEARLY_PERFECT}, {13100, PERFECT},
  };
  for (const Case& c : cases) {
    forceState().score() = c.score;
    // The high score stays 9900 even for the 13100 row: the dialog shows the value it is given and
    // does not raise it to the score.
    forceState().highScore() = 9900;
    program::log().dialogScript = {IDOK};
    runGameScoreDialog(forceState().score(), forceState().highScore());
    const auto& d = lastDialog();
    EXPECT_EQ(d.templateName, "IDD_GAME_SCORE");
    EXPECT_EQ(d.items.at(1027), std::to_string(c.score));
    EXPECT_EQ(d.items.at(1028), "9900");
    EXPECT_EQ(d.items.at(1026), c.message) << c.score;
    EXPECT_TRUE(d.ended);
  }
}

TEST_F(Dialogs, TheClearButtonClearsTheHighScoreAtOnceAndTheDialogStays) {
  forceState().score() = 4200;
  forceState().highScore() = 12000;
  // In this dialog 1025 is the clear button, while in the hearing dialog the same number holds the
  // score text. The IDCANCEL after it shows that the dialog is still open and ignores cancel.
  program::log().dialogScript = {1025, IDCANCEL};
  runGameScoreDialog(forceState().score(), forceState().highScore());
  const auto& d = lastDialog();
  EXPECT_FALSE(d.ended);
  // The clear must reach the program's own state, not just the text on show.
  EXPECT_EQ(running().appState.highScore(), 0);
  EXPECT_EQ(d.items.at(1028), "0");
  EXPECT_EQ(d.items.at(1027), "4200");
  EXPECT_EQ(d.items.at(1026), CLOSE);
}

TEST_F(Dialogs, TheGameResultIgnoresCancel) {
  program::log().dialogScript = {IDCANCEL, IDOK};
  runGameScoreDialog(forceState().score(), forceState().highScore());
  EXPECT_TRUE(lastDialog().ended);
  EXPECT_EQ(lastDialog().result, IDOK);
  program::log().dialogScript = {IDCANCEL};
  runGameScoreDialog(forceState().score(), forceState().highScore());
  EXPECT_FALSE(lastDialog().ended);
}

}  // namespace
