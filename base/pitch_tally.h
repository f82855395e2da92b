// How a learner answered one note: how often it was asked and answered
// right, the time the right answers took, and the notes given instead.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/spelled_note.h"

struct PitchTally {
  int32_t asked = 0;
  int32_t right = 0;
  int64_t rightMs = 0;                  // summed over the right answers (the game's)
  std::map<SpelledNote, int32_t> givenInstead;  // a wrong answer's note, how often
  bool operator==(const PitchTally&) const = default;
};

// One tally for each note as it is spelled; a plain note's by its MIDI note.
using PitchTallies = std::array<PitchTally, SPELLED_NOTE_COUNT>;

// One set's or one game's answers to a note, on the learner's local day
// (days since 1970-01-01 of the date the record wrote).
struct DatedTally {
  int64_t day = 0;
  PitchTally tally;
  bool operator==(const DatedTally&) const = default;
};

// Each note's answers set by set, oldest first.
using PitchHistory = std::array<std::vector<DatedTally>, SPELLED_NOTE_COUNT>;
