/*
 * Works out from dated answers what to practise today. Each note's answers are replayed in day
 * order through nextSchedule to find its box and due day. planPractice does this for every note,
 * judges weakness from the recent tallies and orders the due and weak lists; practiceWeights then
 * turns the plan into drawing weights. No state is kept here between calls.
 */
#include "sequence/practice_schedule.h"

#include <algorithm>

NoteSchedule nextSchedule(const NoteSchedule& before, int64_t day, bool rightAndQuick) {
  if (!rightAndQuick) return {true, 0, day};
  // Early practice of a note already learnt does not count as its review.
  if (before.seen && day < before.dueDay) return before;
  // The box is at least 1 here, so the index below is valid. A note in box 2 answered well on day
  // 12 moves to box 3 and is due on day 16; in box 5 it stays there and returns 16 days later.
  const int32_t box = std::min(before.box + 1, LEITNER_BOXES);
  return {true, box, day + LEITNER_DAYS[size_t(box - 1)]};
}

bool answeredWell(const PitchTally& answers, double learnerMeanMs) {
  if (answers.asked <= 0 || answers.right < answers.asked) return false;
  // No time recorded means the set was not timed, so being right is enough. Past this line `right`
  // is above zero, which the division needs.
  if (answers.rightMs <= 0) return true;
  return !isSlowAnswer(double(answers.rightMs) / double(answers.right), learnerMeanMs);
}

NoteSchedule noteSchedule(const std::vector<DatedTally>& history, int64_t today, double learnerMeanMs) {
  std::vector<DatedTally> inOrder;
  for (const DatedTally& line : history)
    if (line.day <= today) inOrder.push_back(line);
  // A clock put back leaves lines out of order; the days put them right.
  std::stable_sort(inOrder.begin(), inOrder.end(), [](const DatedTally& a, const DatedTally& b) { return a.day < b.day; });
  // Every past answer is judged against the one mean passed in, so an old answer can change from
  // quick to slow as that mean falls, and the schedule with it.
  NoteSchedule schedule;
  for (const DatedTally& line : inOrder) schedule = nextSchedule(schedule, line.day, answeredWell(line.tally, learnerMeanMs));
  return schedule;
}

bool isDue(const NoteSchedule& schedule, int64_t today) { return schedule.seen && schedule.dueDay <= today; }

namespace {

// Whole percent, rounded down: 2 right of 3 is 66. A note without answers counts as 100.
int64_t percentRight(const PitchTally& t) { return t.asked > 0 ? int64_t(t.right) * 100 / t.asked : 100; }
int64_t meanMs(const PitchTally& t) { return t.right > 0 ? t.rightMs / t.right : 0; }

}  // namespace

PracticePlan planPractice(const PitchHistory& history, int64_t today) {
  PracticePlan plan;
  // Later-dated answers are dropped before the recent tallies are taken, so that they cannot shift
  // the learner's mean time either.
  PitchHistory current{};
  for (size_t pitch = 0; pitch < history.size(); ++pitch)
    for (const DatedTally& line : history[pitch])
      if (line.day <= today) current[pitch].push_back(line);
  const PitchTallies recent = recentTallies(current);
  const double learnerMs = meanRightMs(recent);
  for (size_t pitch = 0; pitch < history.size(); ++pitch) {
    NotePractice& note = plan.notes[pitch];
    note.recent = recent[pitch];
    note.schedule = noteSchedule(current[pitch], today, learnerMs);
    note.weak = isWeakNote(note.recent, learnerMs);
    note.due = isDue(note.schedule, today);
    if (note.due) plan.due.push_back(SpelledNote(pitch));
    if (note.weak) plan.weak.push_back(SpelledNote(pitch));
  }
  // Both lists were filled in index order, and the stable sort keeps that order for ties.
  std::stable_sort(plan.due.begin(), plan.due.end(), [&](SpelledNote a, SpelledNote b) {
    const NoteSchedule &sa = plan.notes[a].schedule, &sb = plan.notes[b].schedule;
    return sa.box != sb.box ? sa.box < sb.box : sa.dueDay < sb.dueDay;
  });
  std::stable_sort(plan.weak.begin(), plan.weak.end(), [&](SpelledNote a, SpelledNote b) {
    const PitchTally &ta = plan.notes[a].recent, &tb = plan.notes[b].recent;
    return percentRight(ta) != percentRight(tb) ? percentRight(ta) < percentRight(tb) : meanMs(ta) > meanMs(tb);
  });
  return plan;
}

NoteWeights practiceWeights(const PracticePlan& plan) {
  PitchTallies recent{};
  for (size_t pitch = 0; pitch < plan.notes.size(); ++pitch) recent[pitch] = plan.notes[pitch].recent;
  NoteWeights weights = weakNoteWeights(recent);
  int64_t seenWeight = 0, seen = 0;
  for (size_t pitch = 0; pitch < plan.notes.size(); ++pitch) {
    if (!plan.notes[pitch].schedule.seen) continue;
    if (plan.notes[pitch].due) weights[pitch] += DUE_NOTE_WEIGHT;
    seenWeight += weights[pitch];
    ++seen;
  }
  // Needs the finished sum, so the unseen notes wait for a second loop. Two seen notes weighing
  // 1200 together average 600, which gives each unseen note 300 unless the base is higher; with
  // none seen it is the base.
  const int32_t unseenWeight = std::max<int32_t>(BASE_NOTE_WEIGHT, seen > 0 ? int32_t(seenWeight / seen / 2) : 0);
  for (size_t pitch = 0; pitch < plan.notes.size(); ++pitch)
    if (!plan.notes[pitch].schedule.seen) weights[pitch] = unseenWeight;
  return weights;
}
