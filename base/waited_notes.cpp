/*
 * Condenses a practice's waiting times into counts, a median and a maximum; no notes leave zeros.
 */
#include "base/waited_notes.h"

#include <algorithm>

WaitSummary summarizeWaits(const std::vector<WaitedNote>& waited) {
  WaitSummary summary;
  summary.notes = int32_t(waited.size());
  if (waited.empty()) return summary;
  std::vector<int32_t> times;
  for (const WaitedNote& note : waited) {
    times.push_back(note.ms);
    if (note.wrongKeys == 0) ++summary.rightFirstTime;
  }
  std::sort(times.begin(), times.end());
  const size_t middle = times.size() / 2;
  // Summed in 64 bits against overflow; 300, 500, 900 and 1000 give 700.
  summary.medianMs = times.size() % 2 == 1 ? times[middle] : int32_t((int64_t(times[middle - 1]) + times[middle]) / 2);
  summary.slowestMs = times.back();
  return summary;
}
