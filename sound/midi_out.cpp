#include "sound/midi_out.h"

#include "base/key_notes.h"
#include "platform/platform.h"
#include "sound/programs_in_use.h"

namespace {

constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t CONTROL_CHANGE = 0xB0;
constexpr uint8_t PROGRAM_CHANGE = 0xC0;
constexpr uint8_t CONTROLLER_VOLUME = 7;
constexpr uint8_t CONTROLLER_PAN = 10;
constexpr uint8_t CONTROLLER_SUSTAIN = 64;
constexpr uint8_t PEDAL_DOWN = 64;  // values from here up hold the notes
constexpr uint8_t PAN_CENTRE = 64;
constexpr int32_t MAX_VOLUME = 100;

uint8_t noteOf(uint32_t message) { return uint8_t(message >> 8); }

}  // namespace

MidiOut::MidiOut(const NoteSequence& notes, KeyLights lights, std::function<Mode()> mode)
    : notes(notes), lights(std::move(lights)), mode(std::move(mode)) {
  static constexpr ProgramSet PROGRAMS = programsInUse();
  platform::midiUsePrograms(std::span(PROGRAMS.programs.data(), PROGRAMS.count));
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

bool MidiOut::keySounds(uint8_t note) const {
  const bool mouseHolds = activity_ == KeyHeld && noteOf(heldMessage) == note;
  return mouseHolds || (note < heldBy.size() && heldBy[note] != 0);
}

void MidiOut::showKey(uint8_t note, bool pressed) {
  lights.show(note, pressed);
  // A key's strip holds the edges of its neighbours, so neighbours that are
  // held are drawn again, the white ones first so that black ones stay on top.
  bool redrawn = false;
  for (const bool black : {false, true})
    for (int n = note - 1; n <= note + 1; ++n) {
      if (n < 0 || isBlackKey(n) != black) continue;
      const bool held = n == note ? pressed && redrawn : keySounds(uint8_t(n));
      if (!held) continue;
      lights.show(uint8_t(n), true);
      redrawn = true;
    }
}

void MidiOut::releaseHeldKey() {
  const uint8_t note = noteOf(heldMessage);
  // A note the instrument or the computer keyboard also holds sounds on.
  if (heldBy[note] != 0) return;
  send(packMessage(NOTE_ON, note, 0));
  showKey(note, false);
}

bool MidiOut::keyDown(uint8_t note) {
  if (activity_ == Sequence) return false;
  if (activity_ == KeyHeld) releaseHeldKey();
  heldMessage = packMessage(NOTE_ON, note, KEY_VELOCITY);
  activity_ = KeyHeld;
  send(heldMessage);
  showKey(note, true);
  return true;
}

bool MidiOut::keyUp() {
  if (activity_ != KeyHeld) return false;
  releaseHeldKey();
  activity_ = Idle;
  return true;
}

bool MidiOut::holdKey(uint8_t source, uint8_t note, uint8_t velocity) {
  if (activity_ == Sequence || note >= heldBy.size()) return false;
  // Pressed again while it sounds, the key is struck again, as a piano's is.
  heldBy[note] |= source;
  send(packMessage(NOTE_ON, note, velocity));
  showKey(note, true);
  return true;
}

bool MidiOut::releaseKey(uint8_t source, uint8_t note) {
  if (note >= heldBy.size() || (heldBy[note] & source) == 0) return false;
  heldBy[note] &= uint8_t(~source);
  if (keySounds(note)) return true;
  send(packMessage(NOTE_ON, note, 0));
  showKey(note, false);
  return true;
}

void MidiOut::releaseAllKeys() {
  keyUp();
  for (size_t note = 0; note < heldBy.size(); ++note)
    if (heldBy[note] != 0) releaseKey(heldBy[note], uint8_t(note));
  releasePedal();
}

void MidiOut::releaseSource(uint8_t source) {
  for (size_t note = 0; note < heldBy.size(); ++note)
    if ((heldBy[note] & source) != 0) releaseKey(source, uint8_t(note));
  // Only the instrument has a pedal.
  if (source == InstrumentKeys) releasePedal();
}

void MidiOut::setSustain(uint8_t value) {
  // A melody, a question or a jingle is heard as written: the pedal was let
  // up when it started and is not pressed into it.
  if (activity_ == Sequence) return;
  sustainDown = value >= PEDAL_DOWN;
  send(packMessage(CONTROL_CHANGE, CONTROLLER_SUSTAIN, value));
}

void MidiOut::releasePedal() {
  if (!sustainDown) return;
  sustainDown = false;
  send(packMessage(CONTROL_CHANGE, CONTROLLER_SUSTAIN, 0));
}
