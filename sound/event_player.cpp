#include "sound/midi_out.h"
// PLACEHOLDER: to be written.
bool MidiOut::startSequence(const MidiEvent*) { return false; }
int32_t MidiOut::tick() { return 0; }
bool MidiOut::stop() { return false; }
void MidiOut::playGoodJingle() {}
void MidiOut::playBadJingle() {}
void MidiOut::startJingle(const std::array<MidiEvent, 6>&) {}
