/*
 * Keeps the user's notes in a fixed array sorted by time, changing it by shifting slots. Each note
 * added also enters a short history, newest first, from which undo and alterNewest find the note
 * again by its values, since its slot may have moved meanwhile. In the game the same array is read
 * as a ring starting at scrollPosition, both for showing the stream and for judging a key.
 */
#include "sequence/note_sequence.h"

#include <ctime>

#include "base/key_signature.h"

#include "sequence/random.h"

namespace {

bool sameTimeAndPitch(const NoteEvent& a, uint16_t time, uint8_t pitch) {
  return a.time == time && a.pitch == pitch;
}

}  // namespace

NoteSequence::NoteSequence(ModeAndLevel program) : program(program) {
  clear();
  // The generator is shared by the whole process, so constructing another NoteSequence restarts
  // its draws too.
  seedRandom(uint32_t(std::time(nullptr)));
}

void NoteSequence::clear() {
  userCount_ = 0;
  userNotes.fill(NoteEvent{});
  undoDepth = 0;
  scrollPosition = 0;
}

bool NoteSequence::addNote(const NoteEvent& note) {
  if (userCount_ >= NOTE_CAPACITY) return false;
  for (int i = 0; i < userCount_; ++i) {
    const NoteEvent& held = userNotes[size_t(i)];
    // The same line may be held twice at one time if the accidentals differ, such as pitch 65
    // plain and 65 with a sharp. Length and staff do not make a note different.
    if (sameTimeAndPitch(held, note.time, note.pitch) && held.accidentals == note.accidentals) return false;
  }
  // After every note at the same time, so that a chord keeps the order in
  // which its notes were written.
  int slot = 0;
  while (slot < userCount_ && userNotes[size_t(slot)].time <= note.time) ++slot;
  // Runs from the end down so that no note is overwritten before it is copied. With times 0, 16,
  // 16, 32, a new note at 16 takes slot 3 and only the last one moves.
  for (int i = userCount_; i > slot; --i) userNotes[size_t(i)] = userNotes[size_t(i - 1)];
  userNotes[size_t(slot)] = note;
  ++userCount_;

  undoHistory[2] = undoHistory[1];
  undoHistory[1] = undoHistory[0];
  undoHistory[0] = {note.time, note.pitch, note.accidentals};
  if (undoDepth < UNDO_CAPACITY) ++undoDepth;
  return true;
}

bool NoteSequence::removeNote(const NoteEvent& note) {
  int slot = 0;
  while (slot < userCount_ && !sameTimeAndPitch(userNotes[size_t(slot)], note.time, note.pitch)) ++slot;
  if (slot >= userCount_) return false;
  for (int i = slot; i + 1 < userCount_; ++i) userNotes[size_t(i)] = userNotes[size_t(i + 1)];
  --userCount_;
  // The freed slot reads as an empty note again, as after clear.
  userNotes[size_t(userCount_)] = NoteEvent{};
  return true;
}

bool NoteSequence::undo() {
  if (undoDepth == 0) return false;
  const UndoEntry& newest = undoHistory[0];
  // The accidentals passed here do not take part in the search: removeNote matches time and pitch.
  // The history shifts only after this call, because `newest` refers to its first entry.
  if (!removeNote({newest.time, 0, newest.pitch, newest.accidentals})) return false;
  undoHistory[0] = undoHistory[1];
  undoHistory[1] = undoHistory[2];
  --undoDepth;
  return true;
}

bool NoteSequence::alterNewest(int32_t semitones) {
  if (undoDepth == 0) return false;
  UndoEntry& newest = undoHistory[0];
  NoteEvent* found = nullptr;
  for (int i = 0; i < userCount_ && !found; ++i) {
    NoteEvent& n = userNotes[size_t(i)];
    if (sameTimeAndPitch(n, newest.time, newest.pitch) && n.accidentals == newest.accidentals) found = &n;
  }
  if (!found) return false;
  const int32_t alteration = alterationOfBits(found->accidentals) + semitones;
  if (alteration < -1 || alteration > 1) return false;
  const uint8_t bits = bitsOfAlteration(alteration);
  // Checked before anything is written, so a refusal leaves the note and its history entry
  // unchanged.
  for (int i = 0; i < userCount_; ++i)
    if (sameTimeAndPitch(userNotes[size_t(i)], newest.time, newest.pitch) && userNotes[size_t(i)].accidentals == bits)
      return false;
  found->accidentals = bits;
  // The entry must follow the note, since the next alterNewest searches by accidentals as well.
  newest.accidentals = bits;
  return true;
}

bool NoteSequence::noteForDisplay(int i, NoteEvent& out) const {
  if (program.mode() != Mode::Game) {
    if (i < 0 || i >= userCount_) return false;
    out = userNotes[size_t(i)];
    return true;
  }
  // The game shows the stream from the judge position on, wrapping at its end.
  int k = scrollPosition + i;
  // With 64 notes and scrollPosition 60, i = 5 gives 65 and wraps to slot 1.
  if (k >= userCount_) k -= userCount_;
  out = (k >= 0 && k < NOTE_CAPACITY) ? userNotes[size_t(k)] : NoteEvent{};
  // The stored time gives way to an even spacing of half a whole note: i = 3 stands at 96.
  out.time = uint16_t(i * 32);
  return true;
}

void NoteSequence::advanceScroll() {
  ++scrollPosition;
  if (scrollPosition >= NOTE_CAPACITY) scrollPosition = 0;
}

int32_t NoteSequence::judgeKey(uint8_t key) const {
  // Judges the pitch as written, without its accidentals; judgeSoundingKey is the one that goes by
  // sound.
  const uint8_t pitch = userNotes[size_t(scrollPosition)].pitch;
  if (pitch == 0) return Rest;
  return pitch == key ? Hit : Miss;
}
