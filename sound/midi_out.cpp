#include "sound/midi_out.h"

#include "platform/platform.h"
#include "shell/program_objects.h"

namespace {

constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t CONTROL_CHANGE = 0xB0;
constexpr uint8_t PROGRAM_CHANGE = 0xC0;
constexpr uint8_t CONTROLLER_VOLUME = 7;
constexpr uint8_t CONTROLLER_PAN = 10;
constexpr uint8_t PAN_CENTRE = 64;
constexpr uint8_t KEY_VELOCITY = 127;
constexpr int32_t MAX_VOLUME = 100;

uint8_t noteOf(uint32_t message) { return uint8_t(message >> 8); }

}  // namespace

MidiOut::MidiOut() {
  platform::midiOpen();
  send(packMessage(PROGRAM_CHANGE, 0));
  send(packMessage(CONTROL_CHANGE, CONTROLLER_PAN, PAN_CENTRE));
  // No volume goes out here: the settings file sends the first one.
}

MidiOut::~MidiOut() { platform::midiClose(); }

void MidiOut::send(uint32_t message) { platform::midiSend(message); }

void MidiOut::setProgram(uint8_t program) { send(packMessage(PROGRAM_CHANGE, program)); }

void MidiOut::setVolume(int32_t volume) {
  if (volume < 0 || volume > MAX_VOLUME) return;
  volume_ = volume;
  // Sent as is: the loudest setting is controller value 100, not 127.
  send(packMessage(CONTROL_CHANGE, CONTROLLER_VOLUME, uint8_t(volume)));
}

void MidiOut::releaseHeldKey() {
  const uint8_t note = noteOf(heldMessage);
  send(packMessage(NOTE_ON, note, 0));
  mainView.showKey(note, false);
}

bool MidiOut::keyDown(uint8_t note) {
  if (activity_ == Sequence) return false;
  if (activity_ == KeyHeld) releaseHeldKey();
  heldMessage = packMessage(NOTE_ON, note, KEY_VELOCITY);
  send(heldMessage);
  mainView.showKey(note, true);
  activity_ = KeyHeld;
  return true;
}

bool MidiOut::keyUp() {
  if (activity_ != KeyHeld) return false;
  releaseHeldKey();
  activity_ = Idle;
  return true;
}
