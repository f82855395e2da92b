// Which written notes carry a sign (sharp, flat or natural) before their
// head, by the rules engravers keep: the key signature holds for every
// octave; an accidental holds to the end of its bar on its own line or
// space (and staff); a note that the key or an earlier accidental of the bar
// would sound otherwise gets the sign that says what it is, a natural where
// it is neither sharp nor flat; each bar line starts afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sequence/note_sequence.h"

enum class AccidentalSign : uint8_t { None = 0, Sharp = 1, Flat = 2, Natural = 3 };

// A bar of the staff, in time units: 4/4, as the files write it.
constexpr int32_t BAR_TIME_UNITS = 64;

// The signs of `notes`, in the order given, which must be the staff's
// (nondecreasing times; a chord's notes in any order). With `bars` false
// every note stands alone against the key, as the game's passing notes do.
std::vector<AccidentalSign> accidentalSigns(const NoteEvent* notes, size_t count, int32_t fifths, bool bars = true);

// Whether any note of these is altered at all: a staff without one, under no
// key, is drawn as it always was.
bool anyAltered(const NoteEvent* notes, size_t count);

// The alteration a note written without a sign at `time` on the line of
// `pitch` (on `staff`) is read with: the bar's latest accidental on that line
// before it, or else the key's.
int32_t alterationInEffect(const NoteEvent* notes, size_t count, int32_t fifths, uint16_t time, uint8_t pitch,
                           uint8_t staff);
