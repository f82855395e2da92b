#include "sequence/note_sequence.h"
// PLACEHOLDER: to be written.
NoteSequence::NoteSequence() {}
void NoteSequence::clear() {}
bool NoteSequence::addNote(const NoteEvent&) { return false; }
bool NoteSequence::removeNote(const NoteEvent&) { return false; }
bool NoteSequence::undo() { return false; }
bool NoteSequence::noteForDisplay(int, NoteEvent&) const { return false; }
void NoteSequence::advanceScroll() {}
int32_t NoteSequence::judgeKey(uint8_t) const { return 0; }
