/*
 * Goes through a staff's notes once, in order, and gives a note a sign only where its written
 * alteration differs from what a reader would assume. That assumption is the key's until a note of
 * the bar stands on the same line and staff, then that note's. The single-note query rescans the
 * notes instead of keeping this memory.
 */
#include "sequence/accidental_signs.h"

#include <array>

#include "base/key_signature.h"

namespace {

// What a line or space sounds like in the bar so far: each written white key
// of each staff, as an alteration.
struct BarMemory {
  // Meaningful only where set is true: reset clears the flags and leaves old values here.
  std::array<std::array<int8_t, 128>, 2> alteration{};
  std::array<std::array<bool, 128>, 2> set{};
  void reset() {
    for (auto& staff : set) staff.fill(false);
  }
};

AccidentalSign signOf(int32_t alteration) {
  if (alteration > 0) return AccidentalSign::Sharp;
  if (alteration < 0) return AccidentalSign::Flat;
  return AccidentalSign::Natural;
}

}  // namespace

std::vector<AccidentalSign> accidentalSigns(const NoteEvent* notes, size_t count, int32_t fifths, bool bars) {
  std::vector<AccidentalSign> signs(count, AccidentalSign::None);
  BarMemory memory;
  int32_t bar = -1;
  for (size_t i = 0; i < count; ++i) {
    const NoteEvent& n = notes[i];
    if (n.pitch == 0) continue;  // a rest
    // Time 70 falls in bar 1; without bars the index serves as bar number, so every note starts
    // with empty memory.
    const int32_t noteBar = bars ? n.time / BAR_TIME_UNITS : int32_t(i);
    if (noteBar != bar) {
      memory.reset();
      bar = noteBar;
    }
    const size_t staff = n.staff & 1;
    const size_t line = n.pitch & 0x7F;
    const int32_t written = alterationOfBits(n.accidentals);
    const int32_t heard = memory.set[staff][line] ? memory.alteration[staff][line]
                                                  : keyAlteration(fifths, stepOfPitch(n.pitch));
    if (written != heard) signs[i] = signOf(written);
    // Stored even when no sign was given: in C major, F sharp, F sharp, F natural yield Sharp,
    // None, Natural.
    memory.alteration[staff][line] = int8_t(written);
    memory.set[staff][line] = true;
  }
  return signs;
}

bool anyAltered(const NoteEvent* notes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (notes[i].pitch != 0 && alterationOfBits(notes[i].accidentals) != 0) return true;
  return false;
}

int32_t alterationInEffect(const NoteEvent* notes, size_t count, int32_t fifths, uint16_t time, uint8_t pitch,
                           uint8_t staff) {
  int32_t alteration = keyAlteration(fifths, stepOfPitch(pitch));
  for (size_t i = 0; i < count; ++i) {
    const NoteEvent& n = notes[i];
    if (n.time >= time || n.time / BAR_TIME_UNITS != time / BAR_TIME_UNITS) continue;
    // Later matches overwrite earlier ones, so the latest wins only if times never decrease.
    if (n.pitch == pitch && (n.staff & 1) == (staff & 1)) alteration = alterationOfBits(n.accidentals);
  }
  return alteration;
}
