// The program's one connection to the synthesiser: every MIDI message, the
// volume, the keys that sound (the mouse's one, and any number held on an
// instrument or the computer keyboard), and the timed player with its jingles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/midi_event.h"
#include "base/modes.h"

class NoteSequence;

enum MidiActivity : int32_t { Idle = 0, Sequence = 1, KeyHeld = 2 };

// The velocity of the keys that have none of their own: the mouse's and the
// computer keyboard's.
constexpr uint8_t KEY_VELOCITY = 127;

// Where a held key comes from, one bit each, so that a note two sources hold
// sounds until the last of them lets go. The mouse's key is the KeyHeld one.
enum KeySource : uint8_t { InstrumentKeys = 1, ComputerKeys = 2 };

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

// The keys drawn as they sound and go quiet: the view draws them, and the
// shell connects it here, so that the sound knows no screen.
struct KeyLights {
  std::function<void(uint8_t note, bool pressed)> show;
  std::function<void()> releaseAll;  // every key drawn released at once
};

class MidiOut {
 public:
  // Opens the port, sends program 0 and pan centre. A list to play takes its
  // length from `notes`; `mode` says whether its notes light the keys.
  MidiOut(const NoteSequence& notes, KeyLights lights, std::function<Mode()> mode);
  ~MidiOut();  // closes the port
  MidiOut(const MidiOut&) = delete;
  MidiOut& operator=(const MidiOut&) = delete;

  void setProgram(uint8_t program);
  void setVolume(int32_t volume);
  int32_t volume() const { return volume_; }
  int32_t activity() const { return activity_; }
  bool keyDown(uint8_t note);
  bool keyUp();

  // Keys held on an instrument or the computer keyboard, several at once and
  // beside the mouse's: a press is refused while a list or jingle plays, a
  // release never is. Activity stays as the mouse and the player make it.
  bool holdKey(uint8_t source, uint8_t note, uint8_t velocity);
  bool releaseKey(uint8_t source, uint8_t note);
  bool keySounds(uint8_t note) const;
  // Every key of every source silenced and drawn released, and a pedal that
  // is down let up, so that nothing is left sounding.
  void releaseAllKeys();
  // Every key `source` holds released, and for the instrument its pedal too.
  void releaseSource(uint8_t source);
  // The sustain pedal (controller 64) as the instrument sends it; ignored
  // while a list or jingle plays, each of which lets a pedal that is down up
  // as it starts.
  void setSustain(uint8_t value);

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
  // Controller 64 at 0, when the pedal is down.
  void releasePedal();
  void startJingle(const std::array<MidiEvent, 6>& jingle);
  void showKey(uint8_t note, bool pressed);

  const NoteSequence& notes;
  KeyLights lights;
  std::function<Mode()> mode;
  int32_t activity_ = Idle;
  uint32_t heldMessage = 0;
  int32_t volume_ = 50;
  const MidiEvent* events = nullptr;
  int32_t count = 0;
  int32_t position = 0;
  std::array<MidiEvent, 6> jingleEvents{};
  std::array<uint8_t, 128> heldBy{};  // KeySource bits of each note
  bool sustainDown = false;
};
