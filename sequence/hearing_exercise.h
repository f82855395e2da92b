#pragma once
#include <cstdint>
#include <string>
// The result dialog of a hearing set, run modally after the set's last jingle.
void runHearingScoreDialog(int32_t level, int32_t score);
// The word of encouragement for a hearing set's score.
const char* hearingMessage(int32_t score);
