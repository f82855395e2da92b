// The program's one connection to the synthesiser: every MIDI message, the
// volume, the key held with the mouse, and the timed player with its jingles.
#pragma once

#include <array>
#include <cstdint>

#include "sound/midi_event.h"

enum MidiActivity : int32_t { Idle = 0, Sequence = 1, KeyHeld = 2 };

struct Instrument {
  char name[9];
  uint8_t program;
};

constexpr std::array<Instrument, 4> instrumentTable = {{
    {"PIANO", 0},
    {"VIBRAPHN", 11},
    {"ORGAN", 16},
    {"GUN SHOT", 127},
}};

class MidiOut {
 public:
  MidiOut();   // opens the port, sends program 0 and pan centre
  ~MidiOut();  // closes the port
  MidiOut(const MidiOut&) = delete;
  MidiOut& operator=(const MidiOut&) = delete;

  void setProgram(uint8_t program);
  void setVolume(int32_t volume);
  int32_t volume() const { return volume_; }
  int32_t activity() const { return activity_; }
  bool keyDown(uint8_t note);
  bool keyUp();

  // The timed player on TIMER_MAIN.
  bool startSequence(const MidiEvent* events);
  int32_t tick();
  bool stop();
  void playGoodJingle();
  void playBadJingle();

 private:
  void send(uint32_t message);
  // The held key's note-off (a note-on of velocity 0), drawn released.
  void releaseHeldKey();
  void startJingle(const std::array<MidiEvent, 6>& jingle);

  int32_t activity_ = Idle;
  uint32_t heldMessage = 0;
  int32_t volume_ = 50;
  const MidiEvent* events = nullptr;
  int32_t count = 0;
  int32_t position = 0;
  std::array<MidiEvent, 6> jingleEvents{};
};
