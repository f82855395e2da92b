#pragma once
#include <cstdint>
// What the pace schedule does at one tick count.
struct PaceAction {
  bool endGame = false;
  uint32_t newIntervalMs = 0;  // 0: keep the interval
  bool newStream = false;
};
// The interval of the game's first notes; gamePaceStep quickens it.
constexpr uint32_t FIRST_GAME_INTERVAL_MS = 2000;
PaceAction gamePaceStep(int32_t counter, int32_t score);
// The stage (1..3) a game had reached when it ended at `counter` ticks.
int32_t gameStageReached(int32_t counter, int32_t score);
// The points a hit scores: fewer once a key of the same step was wrong.
constexpr int32_t POINTS_FOR_HIT = 100;
constexpr int32_t POINTS_FOR_HIT_AFTER_MISS = 50;
// The result dialog of a game, with its score and the high score, which its
// clear button clears at once. The dialog takes the keyboard: the caller
// lets the keys go first.
void runGameScoreDialog(int32_t score, int32_t& highScore);
const char* gameMessage(int32_t score);
