/*
 * Judges notes by their tallied answers, as a weight for asking and as weak or not. The recent
 * tallies fold each note's dated history into one tally, the form the weights and the mean take.
 * That mean over all notes is the measure a single note's slowness is held against.
 */
#include "sequence/weak_notes.h"

#include <algorithm>

NoteWeights weakNoteWeights(const PitchTallies& tallies) {
  const double meanMs = meanRightMs(tallies);
  NoteWeights weights{};
  for (size_t pitch = 0; pitch < tallies.size(); ++pitch) {
    const PitchTally& t = tallies[pitch];
    double weight = BASE_NOTE_WEIGHT;
    if (t.asked > 0) weight += WRONG_NOTE_WEIGHT * double(t.asked - t.right) / double(t.asked);
    if (t.right > 0 && meanMs > 0) {
      // With 4 of 5 right at 1.5 times the mean, the weight is 100 + 120 + 100 = 320.
      const double slowness = std::clamp(double(t.rightMs) / double(t.right) / meanMs - 1.0, 0.0, 1.0);
      weight += SLOW_NOTE_WEIGHT * slowness;
    }
    weights[pitch] = int32_t(weight);
  }
  return weights;
}

double meanRightMs(const PitchTallies& tallies) {
  int64_t allMs = 0, allRight = 0;
  for (const PitchTally& t : tallies) {
    allMs += t.rightMs;
    allRight += t.right;
  }
  return allRight > 0 ? double(allMs) / double(allRight) : 0.0;
}

bool isSlowAnswer(double noteMeanMs, double learnerMeanMs) {
  // At a learner's mean of 500 ms, 800 passes the first bar (750) but not the second (1000).
  return learnerMeanMs > 0 && noteMeanMs >= 1.5 * learnerMeanMs && noteMeanMs >= double(WEAK_NOTE_SLOW_MS);
}

bool isWeakNote(const PitchTally& tally, double learnerMeanMs) {
  if (tally.asked < WEAK_NOTE_LEAST_ANSWERS) return false;
  // Compared without division: 4 of 5 gives 400 against 400, not weak.
  if (int64_t(tally.right) * 100 < int64_t(tally.asked) * WEAK_NOTE_RIGHT_PERCENT) return true;
  return tally.right > 0 && tally.rightMs > 0 &&
         isSlowAnswer(double(tally.rightMs) / double(tally.right), learnerMeanMs);
}

PitchTally recentAnswers(const std::vector<DatedTally>& history) {
  // The lines are oldest first as the record holds them; a clock put back
  // only shuffles which of the newest sets count.
  PitchTally sum;
  // Sets are added whole, so three of 8 answers stop at 24.
  for (auto line = history.rbegin(); line != history.rend() && sum.asked < RECENT_ANSWERS; ++line) {
    sum.asked += line->tally.asked;
    sum.right += line->tally.right;
    sum.rightMs += line->tally.rightMs;
    for (const auto& [given, count] : line->tally.givenInstead) sum.givenInstead[given] += count;
  }
  return sum;
}

PitchTallies recentTallies(const PitchHistory& history) {
  PitchTallies tallies{};
  for (size_t pitch = 0; pitch < history.size(); ++pitch) tallies[pitch] = recentAnswers(history[pitch]);
  return tallies;
}
