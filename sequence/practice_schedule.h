// Practice spaced over days: a Leitner schedule for each note of a clef's
// exercise, read again from the record's dated answers whenever it is
// needed, so that it is kept with the record and can never disagree with it.
//
// A note answered right every time (and, where timed, not slowly) on a day it
// was due climbs one box and comes back after that box's days: 1, 2, 4, 8
// and 16. Answered right again before it is due, it stays where it is, so a
// long session cannot push it out of sight. A miss or a slow answer puts it
// back in the first box, due at once: the next session asks it again.
// Leitner rather than SM-2 or FSRS: the learner can be told where each note
// stands in one word, and a set's tally (not a graded recall) is what the
// record holds of each answer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/pitch_tally.h"
#include "sequence/weak_notes.h"

constexpr int32_t LEITNER_BOXES = 5;
constexpr std::array<int32_t, LEITNER_BOXES> LEITNER_DAYS = {1, 2, 4, 8, 16};

struct NoteSchedule {
  bool seen = false;
  int32_t box = 0;     // 0: missed or slow at its last answer; 1..LEITNER_BOXES
  int64_t dueDay = 0;  // the learner's day it is asked again
  bool operator==(const NoteSchedule&) const = default;
};

// The schedule after a set's answers to the note on `day`.
NoteSchedule nextSchedule(const NoteSchedule& before, int64_t day, bool rightAndQuick);
// A set's answers were all right and, where timed, not slow for the learner.
bool answeredWell(const PitchTally& answers, double learnerMeanMs);
// The schedule of a note from its dated answers; answers dated after
// `today` (a clock set wrong) are left out.
NoteSchedule noteSchedule(const std::vector<DatedTally>& history, int64_t today, double learnerMeanMs);
bool isDue(const NoteSchedule& schedule, int64_t today);

// What one exercise in one clef asks next.
struct NotePractice {
  PitchTally recent;  // the latest answers, which the weak rule judges
  NoteSchedule schedule;
  bool weak = false;
  bool due = false;
};
struct PracticePlan {
  std::array<NotePractice, SPELLED_NOTE_COUNT> notes{};  // by note as spelled
  // Due today: those missed last first, then the lower boxes, then the
  // longest overdue, then low to high.
  std::vector<SpelledNote> due;
  // Weak: the lowest share right first, then the slowest.
  std::vector<SpelledNote> weak;
};
PracticePlan planPractice(const PitchHistory& history, int64_t today);

// The aid's weights: the weak-notes weights of the latest answers, raised by
// DUE_NOTE_WEIGHT for a note due today. A note never asked weighs half what
// the asked ones weigh on average, and never less than the base: the due and
// the weak notes come before it, yet it keeps well over a third of the share
// it has without the aid (a third would need a third of the average).
constexpr int32_t DUE_NOTE_WEIGHT = 600;
NoteWeights practiceWeights(const PracticePlan& plan);
