// How a learner answered one note: how often it was asked and answered
// right, the time the right answers took, and the notes given instead.
#pragma once

#include <array>
#include <cstdint>
#include <map>

struct PitchTally {
  int32_t asked = 0;
  int32_t right = 0;
  int64_t rightMs = 0;                  // summed over the right answers (the game's)
  std::map<uint8_t, int32_t> givenInstead;  // a wrong answer's note, how often
  bool operator==(const PitchTally&) const = default;
};

// One tally for each MIDI note.
using PitchTallies = std::array<PitchTally, 128>;
