#include "sequence/note_sequence.h"
// PLACEHOLDER: to be written.
bool NoteSequence::compile(int32_t) { return false; }
bool NoteSequence::freeCompiled() { return false; }
int32_t NoteSequence::eventCount() const { return 0; }
