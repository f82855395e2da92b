#pragma once
#include <cstdint>
#include <string>
// The result dialog of a hearing set, run modally after the set's last jingle.
// The dialog takes the keyboard: the caller lets the keys go first.
void runHearingScoreDialog(int32_t level, int32_t score);
// The word of encouragement for a hearing set's score.
const char* hearingMessage(int32_t score);

// The five words of encouragement, from the weakest result to the best; the
// hearing and game dialogs pick among them by their own thresholds.
extern const char* const SCORE_MESSAGES[5];

// The widest step over the white keys, -3..+3 from one draw: hearing level 5
// and the mini-game's stream walk with it.
int32_t wideWhiteKeyStep(int32_t r);
