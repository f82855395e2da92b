#include "sequence/hearing_exercise.h"
#include "sequence/note_sequence.h"
// PLACEHOLDER: to be written.
void NoteSequence::generateQuestion(int32_t) {}
bool NoteSequence::checkAnswer() const { return false; }
int32_t NoteSequence::questionLength() const { return 5; }
void runHearingScoreDialog(int32_t, int32_t) {}
const char* hearingMessage(int32_t) { return ""; }
