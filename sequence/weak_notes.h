// The weights of the game's weak-notes aid: a note the learner often gets
// wrong, or answers slowly, comes up more often.
#pragma once

#include <array>
#include <cstdint>

#include "base/pitch_tally.h"

using NoteWeights = std::array<int32_t, 128>;

// Every note weighs BASE_NOTE_WEIGHT, plus up to WRONG_NOTE_WEIGHT for its
// share of wrong answers and SLOW_NOTE_WEIGHT for right answers that took
// twice the mean time or more. Notes never asked weigh the base alone.
constexpr int32_t BASE_NOTE_WEIGHT = 100;
constexpr int32_t WRONG_NOTE_WEIGHT = 600;
constexpr int32_t SLOW_NOTE_WEIGHT = 200;
NoteWeights weakNoteWeights(const PitchTallies& tallies);
// A weighted stream never has one note more than twice in a row.
