// Key presses from every source meet here: the mouse on the drawn keys, an
// instrument on the MIDI input and the computer keyboard. Whatever the
// source, a press means the same in each mode: it sounds and lights the key,
// Record mode writes it at the cursor, Game mode judges it, and while a
// melody, a question or a jingle plays it is refused.
#pragma once

#include <array>
#include <cstdint>

#include "base/window_events.h"

class AppState;
class MainView;
class MidiOut;
class NoteSequence;

class KeyInput {
 public:
  KeyInput(AppState& program, NoteSequence& notes, MidiOut& sound, MainView& view);
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

  // The mouse, after its hit test: a press has its meaning, a slide onto a
  // key only sounds it (the mouse holds one key at a time).
  bool pointerPress(uint8_t note);
  void pointerSlide(uint8_t note);
  bool pointerRelease();

  // One message from an instrument, packed as the program's own messages
  // are; notes of every channel count, and the sustain pedal goes through.
  void instrumentMessage(uint32_t packedMessage);
  // The instrument input went away: what it held would sound on for good.
  void instrumentLost();

  // The computer keyboard. Auto-repeats are dropped.
  void computerKeyDown(Key key, bool repeat);
  void computerKeyUp(Key key);
  // The window lost the keyboard: key releases would go elsewhere.
  void computerKeysLost();
  // The note of the A key: C4 at start, moved an octave by Z and X.
  int computerKeysBase() const { return keysBase; }

 private:
  bool press(uint8_t source, uint8_t note, uint8_t velocity);
  // A key pressed in Record mode is written at the cursor, which then moves past it.
  void recordKey(uint8_t note);
  // With the aid that answers on the keys, a key played while the ear
  // training awaits an answer writes a half note at the answer's next place.
  void answerKey(uint8_t note);
  bool answersOnKeys() const;
  // Game mode: the key judged against the stream, the rest is the game's.
  void judgeGameKey(uint8_t note);
  // Record mode writes what sounds, so a key it cannot write does not sound,
  // from any source: the mouse's hit test refuses the same keys.
  bool refusedByMode(uint8_t note) const;

  AppState& program;
  NoteSequence& notes;
  MidiOut& sound;
  MainView& view;
  int keysBase;
  std::array<uint8_t, 256> computerNotes{};  // the note each Key sounds, 0 for none
};
