/*
 * Weighs each pitch from its tally by its share of wrong answers and by its slowness against the
 * mean of all right answers.
 */
#include "sequence/weak_notes.h"

#include <algorithm>

NoteWeights weakNoteWeights(const PitchTallies& tallies) {
  int64_t allMs = 0, allRight = 0;
  for (const PitchTally& t : tallies) {
    allMs += t.rightMs;
    allRight += t.right;
  }
  const double meanMs = allRight > 0 ? double(allMs) / double(allRight) : 0.0;
  NoteWeights weights{};
  for (size_t pitch = 0; pitch < tallies.size(); ++pitch) {
    const PitchTally& t = tallies[pitch];
    double weight = BASE_NOTE_WEIGHT;
    if (t.asked > 0) weight += WRONG_NOTE_WEIGHT * double(t.asked - t.right) / double(t.asked);
    if (t.right > 0 && meanMs > 0) {
      // At 1.5 times the mean this is 0.5, adding 100; at or below the mean it adds nothing.
      const double slowness = std::clamp(double(t.rightMs) / double(t.right) / meanMs - 1.0, 0.0, 1.0);
      weight += SLOW_NOTE_WEIGHT * slowness;
    }
    weights[pitch] = int32_t(weight);
  }
  return weights;
}
