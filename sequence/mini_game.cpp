#include "sequence/mini_game.h"
#include "control/app_state.h"
#include "sequence/note_sequence.h"
// PLACEHOLDER: to be written.
void NoteSequence::generateGameStream() {}
void AppState::applyGameJudgement(int32_t) {}
PaceAction gamePaceStep(int32_t, int32_t) { return {}; }
void runGameScoreDialog() {}
const char* gameMessage(int32_t) { return ""; }
