// A practice that waits for the right key: for each note (or chord) in turn,
// how long the learner took to play it and how many wrong keys came first.
#pragma once

#include <cstdint>
#include <vector>

struct WaitedNote {
  int32_t ms = 0;         // from the moment it stood waiting to the right key
  int32_t wrongKeys = 0;  // wrong keys played while it waited
  bool operator==(const WaitedNote&) const = default;
};

// What the result says: how many notes, how many right at the first try,
// and the median and the slowest time a note took.
struct WaitSummary {
  int32_t notes = 0;
  int32_t rightFirstTime = 0;
  int32_t medianMs = 0;
  int32_t slowestMs = 0;
  bool operator==(const WaitSummary&) const = default;
};

// The median of an even count is the mean of the two middle times.
WaitSummary summarizeWaits(const std::vector<WaitedNote>& waited);
