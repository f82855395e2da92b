// The weak rule and the schedule of each note over days: when a note is
// named weak, when it comes back after each kind of answer, which notes are
// due on a given day, and the aid's weights that keep unseen notes coming.
#include <gtest/gtest.h>

#include <vector>

#include "sequence/practice_schedule.h"
#include "sequence/weak_notes.h"

namespace {

constexpr int64_t DAY = 20000;  // any day of the learner's
constexpr uint8_t C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67;

PitchTally answers(int32_t asked, int32_t right, int64_t ms = 0) { return {asked, right, ms, {}}; }

TEST(WeakRule, NamesANoteWeakOnlyOnEnoughAnswersAndAWeakShareOrTime) {
  // The learner's mean right answer takes 800 ms.
  constexpr double MEAN = 800;
  struct Case {
    const char* what;
    PitchTally tally;
    bool weak;
  } cases[] = {
      {"never asked", answers(0, 0), false},
      {"all four wrong: too few to judge", answers(4, 0), false},
      {"five, all wrong", answers(5, 0), true},
      {"five, one wrong: 80% is the bar", answers(5, 4), false},
      {"ten, three wrong: 70%", answers(10, 7), true},
      {"twenty, four wrong: 80%", answers(20, 16), false},
      {"twenty, five wrong: 75%", answers(20, 15), true},
      {"all right, at the mean pace", answers(10, 10, 8000), false},
      {"all right at 1.5 times the mean, 1.2 s", answers(10, 10, 12000), true},
      {"all right at 1.4 times the mean", answers(10, 10, 11200), false},
      {"all right, slow for the learner but under a second", answers(10, 10, 9900), false},
      {"slow on only four answers", answers(4, 4, 8000), false},
      {"untimed, all right", answers(50, 50), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWeakNote(c.tally, MEAN), c.weak) << c.what;
  // A learner slow on every note: 0.9 s is no slower than the rest.
  EXPECT_FALSE(isWeakNote(answers(10, 10, 9000), 900));
  EXPECT_TRUE(isSlowAnswer(1500, 1000));
  EXPECT_FALSE(isSlowAnswer(1500, 0));  // untimed: nothing is slow
}

TEST(WeakRule, AnOldMistakeFadesOnceTheNoteIsAnsweredWellSince) {
  std::vector<DatedTally> history = {{DAY, answers(10, 0)}};
  EXPECT_TRUE(isWeakNote(recentAnswers(history), 0));
  history.push_back({DAY + 1, answers(10, 10)});
  EXPECT_TRUE(isWeakNote(recentAnswers(history), 0)) << "half of the latest twenty are still wrong";
  history.push_back({DAY + 2, answers(10, 10)});
  const PitchTally recent = recentAnswers(history);
  EXPECT_EQ(recent.asked, 20);
  EXPECT_EQ(recent.right, 20);
  EXPECT_FALSE(isWeakNote(recent, 0));
}

NoteSchedule after(const std::vector<std::pair<int64_t, bool>>& days) {
  NoteSchedule s;
  for (const auto& [day, well] : days) s = nextSchedule(s, day, well);
  return s;
}

TEST(Schedule, ANoteAnsweredWellComesBackAfterLongerSpellsAndAMissBringsItBackAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, bool>> answers;
    NoteSchedule expected;
  } cases[] = {
      {"never asked", {}, {false, 0, 0}},
      {"right on its first day", {{DAY, true}}, {true, 1, DAY + 1}},
      {"missed on its first day", {{DAY, false}}, {true, 0, DAY}},
      {"right each day it was due", {{DAY, true}, {DAY + 1, true}, {DAY + 3, true}, {DAY + 7, true}},
       {true, 4, DAY + 15}},
      {"the last box keeps sixteen days",
       {{DAY, true}, {DAY + 1, true}, {DAY + 3, true}, {DAY + 7, true}, {DAY + 15, true}, {DAY + 31, true}},
       {true, 5, DAY + 47}},
      {"right again before it was due: no climb", {{DAY, true}, {DAY, true}, {DAY, true}}, {true, 1, DAY + 1}},
      {"missed in box 3: back to the start, due at once",
       {{DAY, true}, {DAY + 1, true}, {DAY + 3, true}, {DAY + 5, false}}, {true, 0, DAY + 5}},
      {"after a miss, right the next session climbs again", {{DAY, false}, {DAY, true}}, {true, 1, DAY + 1}},
      {"came back late and right", {{DAY, true}, {DAY + 30, true}}, {true, 2, DAY + 32}},
  };
  for (const Case& c : cases) EXPECT_EQ(after(c.answers), c.expected) << c.what;
}

TEST(Schedule, ASlowOrPartlyWrongSetCountsAsAMiss) {
  EXPECT_TRUE(answeredWell(answers(3, 3), 0));
  EXPECT_FALSE(answeredWell(answers(3, 2), 0));
  EXPECT_TRUE(answeredWell(answers(3, 3, 2400), 800));
  EXPECT_FALSE(answeredWell(answers(3, 3, 3600), 800)) << "1.2 s against a mean of 0.8 s";
  EXPECT_FALSE(answeredWell(answers(0, 0), 0));
}

TEST(Schedule, TheDueListOfAGivenDay) {
  PitchHistory history{};
  history[C4] = {{DAY, answers(5, 5)}};                           // box 1: due the next day
  history[D4] = {{DAY, answers(5, 5)}, {DAY + 1, answers(5, 5)}};  // box 2: due on DAY + 3
  history[E4] = {{DAY, answers(5, 3)}};                           // missed: due at once
  history[F4] = {{DAY + 5, answers(5, 5)}};                       // dated after the day asked about
  struct Case {
    int64_t today;
    std::vector<uint8_t> due;
  } cases[] = {
      {DAY, {E4}},
      {DAY + 1, {E4, C4}},  // missed first
      {DAY + 3, {E4, C4, D4}},
  };
  for (const Case& c : cases) {
    const PracticePlan plan = planPractice(history, c.today);
    EXPECT_EQ(plan.due, c.due) << "day " << c.today - DAY;
    EXPECT_FALSE(plan.notes[F4].schedule.seen) << "a line from the future is no answer yet";
  }
  const PracticePlan plan = planPractice(history, DAY);
  EXPECT_EQ(plan.weak, std::vector<uint8_t>{E4});
  EXPECT_FALSE(plan.notes[G4].schedule.seen);
}

TEST(Schedule, LinesOutOfOrderAreReadByTheirDays) {
  // A clock put back wrote the later day first.
  const std::vector<DatedTally> shuffled = {{DAY + 1, answers(3, 3)}, {DAY, answers(3, 3)}};
  const std::vector<DatedTally> ordered = {{DAY, answers(3, 3)}, {DAY + 1, answers(3, 3)}};
  EXPECT_EQ(noteSchedule(shuffled, DAY + 10, 0), noteSchedule(ordered, DAY + 10, 0));
}

TEST(PracticeWeights, DueNotesWeighMostAndUnseenNotesHalfWhatTheSeenOnesWeighOnAverage) {
  PitchHistory history{};
  history[C4] = {{DAY, answers(10, 10)}};  // known, not due today
  history[D4] = {{DAY - 1, answers(10, 10)}};  // due today
  history[E4] = {{DAY, answers(10, 5)}};   // wrong half the time, and due at once
  const NoteWeights w = practiceWeights(planPractice(history, DAY));
  EXPECT_EQ(w[C4], BASE_NOTE_WEIGHT);
  EXPECT_EQ(w[D4], BASE_NOTE_WEIGHT + DUE_NOTE_WEIGHT);
  EXPECT_EQ(w[E4], BASE_NOTE_WEIGHT + WRONG_NOTE_WEIGHT / 2 + DUE_NOTE_WEIGHT);
  EXPECT_GT(w[E4], w[D4]);
  EXPECT_EQ(w[G4], (w[C4] + w[D4] + w[E4]) / 3 / 2);
  EXPECT_LT(w[G4], w[D4]) << "a due note comes before one never asked";
  // With nothing in the record every note weighs the same.
  const NoteWeights none = practiceWeights(planPractice({}, DAY));
  EXPECT_EQ(none[C4], BASE_NOTE_WEIGHT);
  EXPECT_EQ(none[G4], BASE_NOTE_WEIGHT);
}

}  // namespace
