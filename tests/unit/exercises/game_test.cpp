// A whole mini-game: the pace of the timer, the gates between the stages,
// scoring by real key presses, the end with its dialog and the high score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

const char* const WEAK = "う～～ん。　　もうひといき！";

struct MiniGame : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_GAME);
    ASSERT_EQ(running().appState.mode(), Mode::Game);
  }

  void startGame() {
    program::log().timer.clear();
    program::log().dialogScript = {IDOK};
    program::command(CMD_PLAY);
  }

  uint8_t noteAtJudge() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)].pitch; }

  // Ticks up to `counter`, hitting every note that reaches the judge column.
  void playTo(int32_t counter, bool hit = true) {
    while (running().appState.counter() < counter && running().appState.phase() != Phase::Ready) {
      program::tick();
      if (hit && running().appState.phase() != Phase::Ready && noteAtJudge() != 0) pressKey(noteAtJudge());
    }
  }

  // Ticks to just before `counter`, then gives the score the gate sees.
  void reachGateWith(int32_t counter, int32_t score) {
    playTo(counter - 1, false);
    forceState().score() = score;
    program::log().timer.clear();
    program::tick();
  }

  // A box of the one result dialog; empty when no dialog ran.
  std::string resultBox(int id) {
    const auto& dialogs = program::log().dialogs;
    if (dialogs.size() != 1) return {};
    const auto it = dialogs[0].items.find(id);
    return it == dialogs[0].items.end() ? std::string() : it->second;
  }

  void expectEnded() {
    EXPECT_EQ(running().appState.phase(), Phase::Ready);
    EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
    ASSERT_EQ(program::log().dialogs.size(), 1u);
    EXPECT_EQ(program::log().dialogs[0].templateName, "IDD_GAME_SCORE");
    EXPECT_TRUE(program::log().dialogs[0].ended);
    ASSERT_FALSE(program::log().timer.empty());
    EXPECT_EQ(program::log().timer.back(), recording::DISARMED);
  }
};

TEST_F(MiniGame, AWholeGameKeepsItsPaceAndEndsAt182WithTheResult) {
  running().appState.setHighScore(12000);
  startGame();
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{2000}));

  // Tick by tick: the interval each tick came after, and the arms it made.
  uint64_t elapsed = 0;
  std::vector<std::pair<int32_t, int64_t>> arms;
  const auto firstStream = running().noteSequence.userNotes;
  auto secondStream = firstStream;
  while (running().appState.phase() != Phase::Ready) {
    ASSERT_LT(running().appState.counter(), 200);
    elapsed += program::log().timerInterval;
    const size_t before = program::log().timer.size();
    program::tick();
    for (size_t i = before; i < program::log().timer.size(); ++i)
      arms.emplace_back(running().appState.counter(), program::log().timer[i]);
    if (running().appState.counter() == 54) secondStream = running().noteSequence.userNotes;
    if (running().appState.phase() != Phase::Ready) {
      EXPECT_EQ(running().noteSequence.scrollPosition, running().appState.counter() % 64);
      if (noteAtJudge() != 0) pressKey(noteAtJudge());
    }
  }
  EXPECT_EQ(running().appState.counter(), 182);
  EXPECT_EQ(elapsed, 256800u);
  EXPECT_EQ(arms, (std::vector<std::pair<int32_t, int64_t>>{
                      {32, 1800}, {54, 1600}, {96, 1300}, {118, 1000}, {160, 700}, {182, recording::DISARMED}}));
  EXPECT_NE(secondStream, firstStream);  // a new stream at each gate
  EXPECT_NE(running().noteSequence.userNotes, secondStream);

  // 150 notes, each hit once.
  EXPECT_EQ(running().appState.score(), 15000);
  EXPECT_EQ(running().appState.highScore(), 15000);
  expectEnded();
  EXPECT_EQ(resultBox(1027), "15000");
  EXPECT_EQ(resultBox(1028), "15000");
  EXPECT_EQ(resultBox(1026), "すご～～い！！　　パーフェクト！！");
  // The staff keeps the last stream where it stopped.
  EXPECT_EQ(running().noteSequence.scrollPosition, 181 % 64);
}

TEST_F(MiniGame, TheFirstGateNeedsMoreThan3500) {
  startGame();
  reachGateWith(54, 3500);
  expectEnded();
  EXPECT_EQ(running().appState.counter(), 54);
  EXPECT_EQ(running().noteSequence.scrollPosition, 53);  // the ending tick does not scroll
  EXPECT_EQ(resultBox(1026), WEAK);
}

// The result of a game its pace ends opens once the game is over but before
// the transport is ready: the high score and the record are kept, the keys
// let go and the timer stopped, while the buttons, phase and status line
// still show the game until the dialog closes.
TEST_F(MiniGame, AGateThatEndsTheGameShowsTheResultBeforeTheTransportIsReady) {
  running().appState.setHighScore(1000);
  startGame();
  struct Shown {
    Phase phase;
    Buttons buttons;
    bool statusRedrawn, timerArmed;
    int32_t highScore;
  } shown{};
  program::log().onDialogShown = [&](const recording::DialogRecord&) {
    shown = {running().appState.phase(), transportButtons(), statusLineRedrawn(), program::log().timerArmed,
             running().appState.highScore()};
  };
  playTo(53, false);
  forceState().score() = 3000;
  program::log().invalidated.clear();
  program::tick();
  expectEnded();
  EXPECT_EQ(shown.phase, Phase::Playing);
  EXPECT_EQ(shown.buttons, (Buttons{DISABLED, ENABLED, DISABLED}));
  EXPECT_FALSE(shown.statusRedrawn);
  EXPECT_FALSE(shown.timerArmed);
  EXPECT_EQ(shown.highScore, 3000);
  EXPECT_TRUE(statusLineRedrawn());
}

TEST_F(MiniGame, TheFirstGatePassedGoesOnFasterWithANewStream) {
  startGame();
  const auto firstStream = running().noteSequence.userNotes;
  reachGateWith(54, 3600);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{1600}));
  EXPECT_NE(running().noteSequence.userNotes, firstStream);
  EXPECT_EQ(running().noteSequence.scrollPosition, 54);  // rests lead into the new stage
  EXPECT_EQ(noteAtJudge(), 0);
  EXPECT_TRUE(program::log().dialogs.empty());
}

TEST_F(MiniGame, TheSecondGateNeedsMoreThan8000) {
  struct Case {
    int32_t score;
    bool goesOn;
  };
  for (const Case c : {Case{8000, false}, Case{8050, true}}) {
    SetUp();
    startGame();
    reachGateWith(54, 5000);
    reachGateWith(118, c.score);
    if (c.goesOn) {
      EXPECT_EQ(running().appState.phase(), Phase::Playing) << c.score;
      EXPECT_EQ(program::log().timer, (std::vector<int64_t>{1000})) << c.score;
      EXPECT_TRUE(program::log().dialogs.empty()) << c.score;
    } else {
      expectEnded();
      EXPECT_EQ(running().appState.counter(), 118);
    }
  }
}

TEST_F(MiniGame, KeyPressesAreJudgedAtTheJudgeColumn) {
  startGame();
  playTo(3, false);
  ASSERT_EQ(noteAtJudge(), 0);

  // A press on a rest: Playing, no points, the status line left alone.
  program::log().invalidated.clear();
  pressKey(64);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().appState.score(), 0);
  EXPECT_FALSE(statusLineRedrawn());

  program::tick();  // the first note arrives with tick 4
  const uint8_t first = noteAtJudge();
  ASSERT_NE(first, 0);
  const uint8_t wrong = first == 60 ? 62 : 60;
  program::log().invalidated.clear();
  pressKey(wrong);
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_EQ(running().appState.missed(), 1);
  EXPECT_TRUE(statusLineRedrawn());
  pressKey(first);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  EXPECT_EQ(running().appState.score(), 50);

  program::tick();  // a new step forgives the miss; three hits in it score 300
  EXPECT_EQ(running().appState.missed(), 0);
  EXPECT_EQ(running().appState.phase(), Phase::Good);  // ticks leave the phase alone
  for (int i = 0; i < 3; ++i) pressKey(noteAtJudge());
  EXPECT_EQ(running().appState.score(), 350);

  // A miss on the stage's last note, then a press on the rest after it: the
  // status line is not redrawn, so it still shows Bad.
  playTo(53, false);
  pressKey(noteAtJudge() == 60 ? 62 : 60);
  ASSERT_EQ(running().appState.phase(), Phase::Bad);
  forceState().score() = 4000;  // past the gate
  program::tick();
  ASSERT_EQ(noteAtJudge(), 0);
  program::log().invalidated.clear();
  pressKey(60);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().appState.score(), 4000);
  EXPECT_FALSE(statusLineRedrawn());
}

TEST_F(MiniGame, DraggingAcrossKeysJudgesNothing) {
  startGame();
  playTo(4, false);
  const uint8_t note = noteAtJudge();
  program::press(whiteKeyX(note == 60 ? 62 : 60), WHITE_KEY_Y);
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  program::move(whiteKeyX(note), WHITE_KEY_Y, true);
  program::release(whiteKeyX(note), WHITE_KEY_Y);
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_EQ(running().appState.score(), 0);
}

TEST_F(MiniGame, StopEndsTheGameWithTheHighScoreRules) {
  struct Case {
    int32_t highScore, score, highScoreAfter;
  };
  const Case cases[] = {{0, 300, 300}, {300, 300, 300}, {400, 300, 400}};
  for (const Case& c : cases) {
    SetUp();
    running().appState.setHighScore(c.highScore);
    startGame();
    playTo(4, false);
    for (int i = 0; i < c.score / 100; ++i) pressKey(noteAtJudge());
    ASSERT_EQ(running().appState.score(), c.score);
    program::command(CMD_STOP);
    expectEnded();
    EXPECT_EQ(running().appState.highScore(), c.highScoreAfter);
    EXPECT_EQ(resultBox(1028), std::to_string(c.highScoreAfter));
  }
}

TEST_F(MiniGame, TheClearButtonEmptiesTheHighScoreForTheNextGame) {
  running().appState.setHighScore(9000);
  startGame();
  playTo(4, false);
  pressKey(noteAtJudge());
  program::log().dialogScript = {CLEAR_HIGH_SCORE_BUTTON, IDCANCEL, IDOK};
  program::command(CMD_STOP);
  expectEnded();
  EXPECT_EQ(resultBox(1027), "100");
  EXPECT_EQ(resultBox(1028), "0");
  EXPECT_EQ(resultBox(1026), WEAK);
  EXPECT_EQ(running().appState.highScore(), 0);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);

  // The next game's score beats the cleared high score.
  program::log().dialogs.clear();
  startGame();
  playTo(4, false);
  pressKey(noteAtJudge());
  pressKey(noteAtJudge());
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.highScore(), 200);
  EXPECT_EQ(resultBox(1028), "200");
}

}  // namespace
