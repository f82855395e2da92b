#include "sound/midi_out.h"
#include "platform/platform.h"
// PLACEHOLDER: to be written.
MidiOut::MidiOut() { platform::midiOpen(); }
MidiOut::~MidiOut() { platform::midiClose(); }
void MidiOut::send(uint32_t message) { platform::midiSend(message); }
void MidiOut::setProgram(uint8_t) {}
void MidiOut::setVolume(int32_t) {}
bool MidiOut::keyDown(uint8_t) { return false; }
bool MidiOut::keyUp() { return false; }
