#pragma once
#include <cstdint>
// What the pace schedule does at one tick count.
struct PaceAction {
  bool endGame = false;
  uint32_t newIntervalMs = 0;  // 0: keep the interval
  bool newStream = false;
};
PaceAction gamePaceStep(int32_t counter, int32_t score);
// The stage (1..3) a game had reached when it ended at `counter` ticks.
int32_t gameStageReached(int32_t counter, int32_t score);
// The result dialog of a game; its clear button clears the high score.
void runGameScoreDialog();
const char* gameMessage(int32_t score);
