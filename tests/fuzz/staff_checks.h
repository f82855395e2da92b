// What every reading of a staff file must be, whatever the bytes: a staff
// the staff can hold, or a reason for the user. A fault stops the fuzzer.
#pragma once

#include "sequence/staff_file.h"
#include "view/staff_mapping.h"  // stavesOfClef, for the targets

namespace fuzz {


inline void checkReading(const StaffFileReading& read) {
  if (!read.ok) {
    if (read.problem.empty()) __builtin_trap();
    return;
  }
  if (read.content.notes.size() > size_t(NOTE_CAPACITY)) __builtin_trap();
  for (const NoteEvent& n : read.content.notes) {
    if (n.time + n.length > STAFF_TIME_UNITS) __builtin_trap();
    if (n.length != unitsOf(NoteLength::Whole) && n.length != unitsOf(NoteLength::Half) && n.length != unitsOf(NoteLength::Quarter)) __builtin_trap();
    if (n.pitch > 127) __builtin_trap();
  }
}

}  // namespace fuzz
