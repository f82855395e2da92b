/*
 * Turns the notes of one area into a single list of MIDI messages, each holding the milliseconds
 * to wait after the message before it. compile splits every note into a note-on and a note-off,
 * sorts the two lists separately and merges them into compiledEvents.
 */
#include <array>
#include <cstddef>
#include <utility>

#include "sequence/note_sequence.h"

namespace {

constexpr uint32_t MS_PER_TIME_UNIT = 32;
constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t NOTE_OFF = 0x80;
constexpr uint8_t VELOCITY = 127;
constexpr uint8_t ACCIDENTAL_BITS = 0x1F;

struct TimedMessage {
  uint16_t time;
  uint32_t message;
};

// Stable, so that notes at equal times keep their slot order.
void sortByTime(TimedMessage* items, int n) {
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int i = 0; i + 1 < n - pass; ++i)
      if (items[i].time > items[i + 1].time) std::swap(items[i], items[i + 1]);
}

}  // namespace

// Files and playback agree on what a note sounds.
uint8_t soundingPitch(const NoteEvent& note) {
  if ((note.accidentals & ACCIDENTAL_BITS) == 0) return note.pitch;
  if (note.accidentals & SHARP_ACCIDENTAL) return uint8_t(note.pitch + 1);
  if (note.accidentals & FLAT_ACCIDENTAL) return uint8_t(note.pitch - 1);
  return note.pitch;
}

// The written line and the signed shift are passed apart: 65 with a sharp gives (65, 1) and 67
// with a flat gives (67, -1), though both sound 66.
SpelledNote spelledNoteOf(const NoteEvent& note) { return spelledNote(note.pitch, int32_t(soundingPitch(note)) - note.pitch); }

bool NoteSequence::compile(int32_t area) {
  const bool user = area == User;
  const int n = user ? userCount_ : questionCount;
  const NoteEvent* notes = user ? userNotes.data() : questionNotes.data();
  // The upper limit guards the fixed arrays below. On refusal a list compiled earlier stays held.
  if (n <= 0 || n > NOTE_CAPACITY) return false;

  std::array<TimedMessage, NOTE_CAPACITY> ons{};
  std::array<TimedMessage, NOTE_CAPACITY> offs{};
  for (int i = 0; i < n; ++i) {
    const uint8_t p = soundingPitch(notes[i]);
    ons[size_t(i)] = {notes[i].time, packMessage(NOTE_ON, p, VELOCITY)};
    offs[size_t(i)] = {uint16_t(notes[i].time + notes[i].length), packMessage(NOTE_OFF, p, VELOCITY)};
  }
  sortByTime(ons.data(), n);
  sortByTime(offs.data(), n);

  // At equal times the note-offs go first, so that a note ending where the
  // next begins is released before the next one sounds.
  int on = 0;
  int off = 0;
  uint16_t previous = 0;
  for (int out = 0; out < 2 * n; ++out) {
    // Testing `on >= n` first keeps the merge from reading past the note-ons once they are used
    // up.
    const bool takeOff = on >= n || (off < n && offs[size_t(off)].time <= ons[size_t(on)].time);
    const TimedMessage& next = takeOff ? offs[size_t(off++)] : ons[size_t(on++)];
    // Merged times never fall, so the difference is never negative. Notes of length 16 at times 0
    // and 16 give waits of 0, 512, 0 and 512 ms; a first note at 16 keeps its opening rest of 512
    // ms.
    compiledEvents[size_t(out)] = {uint32_t(next.time - previous) * MS_PER_TIME_UNIT, next.message};
    previous = next.time;
  }
  compiledCount = 2 * n;
  leadEvents = 0;
  hasCompiled = true;
  return true;
}

bool NoteSequence::freeCompiled() {
  if (!hasCompiled) return false;
  // The events stay in storage, but compiledList returns null from here on.
  hasCompiled = false;
  compiledCount = 0;
  leadEvents = 0;
  return true;
}

int32_t NoteSequence::eventCount() const {
  const Mode mode = program.mode();
  const bool userArea = mode == Mode::Keyboard || mode == Mode::Record;
  // Counted from the notes as they stand now, not from compiledCount, so it changes when notes are
  // added after compile.
  return 2 * (userArea ? userCount_ : questionCount) + leadEvents;
}
