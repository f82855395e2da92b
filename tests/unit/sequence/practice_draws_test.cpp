// The aid measured over many scripted questions and game notes: a note the
// record makes weak comes at least twice as often, the notes due today come
// first, and the notes never asked keep at least a third of their share;
// each level's melodies still keep their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "base/key_notes.h"
#include "sequence/practice_schedule.h"
#include "sequence/random.h"
#include "tests/support/program.h"

namespace {

constexpr int64_t TODAY = 20000;
constexpr uint8_t B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72;
constexpr int QUESTIONS = 2000;
constexpr int STREAMS = 40;  // 50 notes each

using Counts = std::map<uint8_t, long>;

// Every note of the melodies asked ten times today, all right, but E4 wrong
// seven times in ten: E4 is weak, and due at once.
PitchHistory weakE4() {
  PitchHistory history{};
  for (uint8_t pitch : {B3, C4, D4, E4, F4, G4, A4, B4, C5}) history[pitch] = {{TODAY, {10, 10, 0, {}}}};
  history[E4] = {{TODAY, {10, 3, 0, {}}}};
  return history;
}

// The record of a learner who has met only B3..E4: C4 and D4 learnt, B3 and
// E4 weak; F4 and above never asked.
PitchHistory partlySeen() {
  PitchHistory history{};
  history[C4] = {{TODAY, {10, 10, 0, {}}}};
  history[D4] = {{TODAY - 1, {10, 10, 0, {}}}};
  history[B3] = {{TODAY, {10, 2, 0, {}}}};
  history[E4] = {{TODAY, {10, 4, 0, {}}}};
  return history;
}

struct Shares {
  Counts counts;
  long total = 0;
  double of(uint8_t pitch) const { return counts.count(pitch) ? double(counts.at(pitch)) / double(total) : 0.0; }
  double ofAtOrAbove(uint8_t lowest) const {
    long n = 0;
    for (const auto& [pitch, count] : counts)
      if (pitch >= lowest) n += count;
    return double(n) / double(total);
  }
};

Shares questionShares(int32_t level, uint32_t seed) {
  seedRandom(seed);
  Shares shares;
  for (int q = 0; q < QUESTIONS; ++q) {
    running().noteSequence.generateQuestion(level);
    for (int i = 0; i < running().noteSequence.questionCount; ++i) ++shares.counts[running().noteSequence.questionNotes[size_t(i)].pitch];
    shares.total += running().noteSequence.questionCount;
  }
  return shares;
}

Shares streamShares(uint32_t seed) {
  seedRandom(seed);
  Shares shares;
  for (int s = 0; s < STREAMS; ++s) {
    running().noteSequence.generateGameStream();
    for (int slot = 4; slot < 54; ++slot) ++shares.counts[running().noteSequence.userNotes[size_t(slot)].pitch];
    shares.total += 50;
  }
  return shares;
}

void useAid(const PitchHistory& history, bool leading = false) {
  const PracticePlan plan = planPractice(history, TODAY);
  running().noteSequence.setNoteWeights(practiceWeights(plan), leading ? plan.due : std::vector<uint8_t>{});
}

struct PracticeDraws : ::testing::Test {
  void SetUp() override { program::restart(); }
};

TEST_F(PracticeDraws, AWeakNoteComesAtLeastTwiceAsOftenInTheEarTrainingAtEveryLevel) {
  for (int32_t level = 1; level <= 5; ++level) {
    running().noteSequence.clearNoteWeights();
    const Shares plain = questionShares(level, 4242);
    useAid(weakE4());
    const Shares aided = questionShares(level, 4242);
    std::printf("level %d: E4 %.1f%% of %ld notes without the aid, %.1f%% with it\n", level, 100 * plain.of(E4),
                plain.total, 100 * aided.of(E4));
    EXPECT_GE(aided.of(E4), 2 * plain.of(E4)) << "level " << level;
  }
}

// The level's rules, as the plain generator keeps them: length, start, steps, range.
void expectLevelRules(int32_t level) {
  static const int MOST_STEP[6] = {0, 1, 1, 1, 2, 3};
  const int n = running().noteSequence.questionCount;
  ASSERT_EQ(n, level <= 3 ? 5 : 7);
  const auto index = [](uint8_t pitch) {
    return int(std::find(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), pitch) - WHITE_KEY_NOTES.begin());
  };
  const uint8_t first = running().noteSequence.questionNotes[0].pitch;
  if (level == 1) EXPECT_EQ(first, C4);
  if (level == 2 || level == 4) EXPECT_TRUE(first == C4 || first == E4 || first == G4) << int(first);
  if (level == 3 || level == 5) EXPECT_TRUE(first >= C4 && first <= C5) << int(first);
  for (int i = 0; i < n; ++i) {
    const NoteEvent& note = running().noteSequence.questionNotes[size_t(i)];
    EXPECT_EQ(note.time, i * 32);
    EXPECT_EQ(note.accidentals, 0);
    EXPECT_GE(note.pitch, level == 1 ? B3 : B3);
    EXPECT_LE(note.pitch, level == 1 ? G4 : C5);
    if (i == 0) continue;
    const int step = std::abs(index(note.pitch) - index(running().noteSequence.questionNotes[size_t(i - 1)].pitch));
    EXPECT_LE(step, MOST_STEP[level]);
    if (level > 1) EXPECT_GE(step, 1) << "only level 1 repeats a note";
  }
}

TEST_F(PracticeDraws, TheAidKeepsEachLevelsRules) {
  useAid(weakE4());
  seedRandom(77);
  for (int32_t level = 1; level <= 5; ++level)
    for (int q = 0; q < 300; ++q) {
      running().noteSequence.generateQuestion(level);
      expectLevelRules(level);
      if (HasFailure()) return;
    }
}

TEST_F(PracticeDraws, UnseenNotesKeepAtLeastAThirdOfTheirShare) {
  // F4 and above were never asked.
  for (int32_t level = 1; level <= 5; ++level) {
    running().noteSequence.clearNoteWeights();
    const Shares plain = questionShares(level, 99);
    useAid(partlySeen());
    const Shares aided = questionShares(level, 99);
    std::printf("level %d: unseen notes %.1f%% without the aid, %.1f%% with it\n", level, 100 * plain.ofAtOrAbove(F4),
                100 * aided.ofAtOrAbove(F4));
    EXPECT_GE(aided.ofAtOrAbove(F4), plain.ofAtOrAbove(F4) / 3) << "level " << level;
    EXPECT_GT(aided.ofAtOrAbove(F4), 0.0);
  }
  running().noteSequence.clearNoteWeights();
  const Shares plain = streamShares(5);
  useAid(partlySeen());
  const Shares aided = streamShares(5);
  std::printf("game: unseen notes %.1f%% without the aid, %.1f%% with it\n", 100 * plain.ofAtOrAbove(F4),
              100 * aided.ofAtOrAbove(F4));
  EXPECT_GE(aided.ofAtOrAbove(F4), plain.ofAtOrAbove(F4) / 3);
}

TEST_F(PracticeDraws, TheNotesDueTodayOpenTheGameAndComeMostOftenInTheMelodies) {
  PitchHistory history = partlySeen();
  const PracticePlan plan = planPractice(history, TODAY);
  // B3 and E4 were missed today, D4 fell due today; C4 is not due.
  ASSERT_EQ(plan.due, (std::vector<uint8_t>{B3, E4, D4}));
  useAid(history, true);
  seedRandom(3);
  running().noteSequence.generateGameStream();
  EXPECT_EQ(running().noteSequence.userNotes[4].pitch, B3);
  EXPECT_EQ(running().noteSequence.userNotes[5].pitch, E4);
  EXPECT_EQ(running().noteSequence.userNotes[6].pitch, D4);
  // The next stream of the same game (a stage further) draws them again by weight.
  running().noteSequence.generateGameStream();
  EXPECT_FALSE(running().noteSequence.userNotes[4].pitch == B3 && running().noteSequence.userNotes[5].pitch == E4 &&
               running().noteSequence.userNotes[6].pitch == D4);

  // In the melodies, D4 (due) comes far more often than C4 (learnt, not due).
  running().noteSequence.clearNoteWeights();
  const Shares plain = questionShares(3, 11);
  useAid(history);
  const Shares aided = questionShares(3, 11);
  std::printf("level 3: due D4 %.1f%% -> %.1f%%, learnt C4 %.1f%% -> %.1f%%\n", 100 * plain.of(D4), 100 * aided.of(D4),
              100 * plain.of(C4), 100 * aided.of(C4));
  EXPECT_GE(aided.of(D4), 2 * aided.of(C4));
  EXPECT_GT(aided.of(D4), plain.of(D4));
}

TEST_F(PracticeDraws, WithoutTheAidTheQuestionsAreTheWalkTheyAlwaysWere) {
  std::vector<uint8_t> before, after;
  seedRandom(21);
  for (int q = 0; q < 50; ++q) {
    running().noteSequence.generateQuestion(1 + q % 5);
    for (int i = 0; i < running().noteSequence.questionCount; ++i) before.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
  }
  useAid(weakE4());
  running().noteSequence.clearNoteWeights();
  seedRandom(21);
  for (int q = 0; q < 50; ++q) {
    running().noteSequence.generateQuestion(1 + q % 5);
    for (int i = 0; i < running().noteSequence.questionCount; ++i) after.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
  }
  EXPECT_EQ(before, after);
}

}  // namespace
