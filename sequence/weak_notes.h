// The weights of the weak-notes aid: a note the learner often gets wrong, or
// answers slowly, comes up more often. And the rule that names a note weak.
#pragma once

#include <array>
#include <cstdint>

#include "base/pitch_tally.h"

// By note as spelled (base/spelled_note.h).
using NoteWeights = std::array<int32_t, SPELLED_NOTE_COUNT>;

// Every note weighs BASE_NOTE_WEIGHT, plus up to WRONG_NOTE_WEIGHT for its
// share of wrong answers and SLOW_NOTE_WEIGHT for right answers that took
// twice the mean time or more. Notes never asked weigh the base alone.
constexpr int32_t BASE_NOTE_WEIGHT = 100;
constexpr int32_t WRONG_NOTE_WEIGHT = 600;
constexpr int32_t SLOW_NOTE_WEIGHT = 200;
NoteWeights weakNoteWeights(const PitchTallies& tallies);
// A weighted stream never has one note more than twice in a row.

// A note is weak only when it has at least WEAK_NOTE_LEAST_ANSWERS answers
// to judge by and either fewer than WEAK_NOTE_RIGHT_PERCENT of them were
// right, or (where answers are timed) its right answers took on average at
// least one and a half times the learner's mean over all notes and at least
// WEAK_NOTE_SLOW_MS: a note that is never wrong and never slow is not weak.
// Five answers are about one hearing set's share of a note; four in five
// right is the bar a teacher asks before a note is taken as read.
constexpr int32_t WEAK_NOTE_LEAST_ANSWERS = 5;
constexpr int32_t WEAK_NOTE_RIGHT_PERCENT = 80;
constexpr int64_t WEAK_NOTE_SLOW_MS = 1000;
// The learner's mean time of the right answers, over every note; 0 untimed.
double meanRightMs(const PitchTallies& tallies);
// Whether right answers of this mean time are slow for the learner.
bool isSlowAnswer(double noteMeanMs, double learnerMeanMs);
bool isWeakNote(const PitchTally& tally, double learnerMeanMs);

// Each note is judged by its latest answers, so that an old mistake fades
// once the note has been answered well since: the newest sets' answers,
// summed until they hold at least RECENT_ANSWERS.
constexpr int32_t RECENT_ANSWERS = 20;
PitchTally recentAnswers(const std::vector<DatedTally>& history);
PitchTallies recentTallies(const PitchHistory& history);
