// The random generator and the melodies made from it: hearing questions at
// every level and the mini-game's note stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/key_notes.h"
#include "sequence/random.h"
#include "tests/support/program.h"

namespace {

// The C library's rand contract, written out here independently of the program.
std::vector<int32_t> contractDraws(uint32_t seed, int count) {
  std::vector<int32_t> draws;
  uint32_t state = seed;
  for (int i = 0; i < count; ++i) {
    state = state * 214013u + 2531011u;
    draws.push_back(int32_t((state >> 16) & 0x7FFF));
  }
  return draws;
}

int whiteIndex(uint8_t pitch) {
  const auto* it = std::find(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), pitch);
  return it == WHITE_KEY_NOTES.end() ? -1 : int(it - WHITE_KEY_NOTES.begin());
}

std::vector<uint8_t> questionPitches() {
  std::vector<uint8_t> pitches;
  for (int i = 0; i < running().noteSequence.questionCount; ++i) pitches.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
  return pitches;
}

struct Generators : ::testing::Test {
  void SetUp() override { program::restart(); }
};

TEST(RandomGenerator, DrawsFollowTheCLibraryContract) {
  for (uint32_t seed : {0u, 1u, 18u, 1700000000u, 0xFFFFFFFFu}) {
    seedRandom(seed);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 50; ++i) drawn.push_back(drawRandom());
    EXPECT_EQ(drawn, contractDraws(seed, 50)) << seed;
  }
}

TEST(RandomGenerator, TheNoteSequenceSeedsWithTheCalendarTime) {
  const uint32_t before = uint32_t(std::time(nullptr));
  program::restart();
  const uint32_t after = uint32_t(std::time(nullptr));
  const int32_t first = drawRandom();
  EXPECT_TRUE(first == contractDraws(before, 1)[0] || first == contractDraws(after, 1)[0]);
}

struct LevelShape {
  int32_t level;
  int32_t length;
  std::vector<int> startIndices;  // white-key indices a question may start on
  std::vector<int> steps;         // allowed differences of consecutive indices
  int highestIndex;
};

TEST_F(Generators, EveryQuestionHasTheShapeOfItsLevel) {
  const LevelShape shapes[] = {
      {1, 5, {14}, {-1, 0, 1}, 18},
      {2, 5, {14, 16, 18}, {-1, 1}, 21},
      {3, 5, {14, 15, 16, 17, 18, 19, 20, 21}, {-1, 1}, 21},
      {4, 7, {14, 16, 18}, {-2, -1, 1, 2}, 21},
      {5, 7, {14, 15, 16, 17, 18, 19, 20, 21}, {-3, -2, -1, 1, 2, 3}, 21},
  };
  for (const LevelShape& shape : shapes) {
    std::vector<bool> startSeen(36, false);
    std::vector<bool> stepSeen(7, false);
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      seedRandom(seed * 7919u);
      running().noteSequence.generateQuestion(shape.level);
      ASSERT_EQ(running().noteSequence.questionCount, shape.length) << shape.level;
      int previous = -1;
      for (int i = 0; i < shape.length; ++i) {
        const NoteEvent& n = running().noteSequence.questionNotes[size_t(i)];
        ASSERT_EQ(n.time, 32 * i);
        ASSERT_EQ(n.length, 32);
        ASSERT_EQ(n.accidentals, 0);
        const int index = whiteIndex(n.pitch);
        ASSERT_GE(index, 13) << "level " << shape.level << " seed " << seed;
        ASSERT_LE(index, shape.highestIndex) << "level " << shape.level << " seed " << seed;
        if (i == 0) {
          ASSERT_NE(std::count(shape.startIndices.begin(), shape.startIndices.end(), index), 0)
              << "level " << shape.level << " starts on " << int(n.pitch);
          startSeen[size_t(index)] = true;
        } else {
          const int step = index - previous;
          ASSERT_NE(std::count(shape.steps.begin(), shape.steps.end(), step), 0)
              << "level " << shape.level << " seed " << seed << " step " << step;
          stepSeen[size_t(step + 3)] = true;
        }
        previous = index;
      }
    }
    // Over many questions every allowed start and step turns up.
    for (int index : shape.startIndices) EXPECT_TRUE(startSeen[size_t(index)]) << shape.level << "/" << index;
    for (int step : shape.steps) EXPECT_TRUE(stepSeen[size_t(step + 3)]) << shape.level << "/" << step;
  }
}

TEST_F(Generators, ALevelOutsideTheRangeGeneratesNothingAndDrawsNothing) {
  seedRandom(5);
  running().noteSequence.generateQuestion(3);
  const int32_t nextDraw = drawRandom();

  seedRandom(5);
  running().noteSequence.generateQuestion(3);
  const auto question = running().noteSequence.questionNotes;
  for (int32_t level : {0, 6, -1}) {
    running().noteSequence.generateQuestion(level);
    EXPECT_EQ(running().noteSequence.questionCount, 5);
    EXPECT_EQ(running().noteSequence.questionNotes, question);
  }
  EXPECT_EQ(drawRandom(), nextDraw);
}

// Seed 18 gives these first draws (checked against the contract below).
const std::vector<int32_t> SEED_18_DRAWS = {97, 4582, 15113, 9592, 30677, 16942, 31621, 12362, 12747, 18251};

TEST_F(Generators, Seed18DrawsAreTheContractsOwn) { EXPECT_EQ(SEED_18_DRAWS, contractDraws(18, 10)); }

TEST_F(Generators, WorkedLevelOneQuestion) {
  // index 14 (60) and candidate 14; each note is stored, then drawn past:
  //   note 0 = 60;  97 < 10922: candidate 13, accepted
  //   note 1 = 59;  4582: candidate 12, refused; 15113 is a middle draw, the
  //                 candidate stays 12, refused; 9592: 12 again, refused;
  //                 30677 >= 16384: candidate 14, accepted
  //   note 2 = 60;  16942: 15
  //   note 3 = 62;  31621: 16
  //   note 4 = 64;  12362, a middle draw, keeps 16 (the draw after the last note)
  // A candidate reset to the index on a middle draw would repeat 59 instead.
  seedRandom(18);
  running().noteSequence.generateQuestion(1);
  EXPECT_EQ(questionPitches(), (std::vector<uint8_t>{60, 59, 60, 62, 64}));
  EXPECT_EQ(drawRandom(), SEED_18_DRAWS[8]);  // exactly eight draws were used
}

TEST_F(Generators, WorkedLevelFiveQuestion) {
  // Start: 97 div 4096 = 0, index 14.
  //   note 0 = 60;  4582 <= 5461: -3 gives 11, refused; 15113: -1 gives 13
  //   note 1 = 59;  9592: -2 gives 11, refused; 30677 >= 27306: +3 gives 16
  //   note 2 = 64;  16942: +1, 17
  //   note 3 = 65;  31621: +3, 20
  //   note 4 = 71;  12362: -1, 19
  //   note 5 = 69;  12747: -1, 18
  //   note 6 = 67;  18251: +1, 19 (the draw after the last note)
  seedRandom(18);
  running().noteSequence.generateQuestion(5);
  EXPECT_EQ(questionPitches(), (std::vector<uint8_t>{60, 59, 64, 65, 71, 69, 67}));
  EXPECT_EQ(drawRandom(), contractDraws(18, 11)[10]);
}

TEST_F(Generators, TheGameStreamIsFiftyNotesBetweenRests) {
  bool reachedTop = false, reachedBottom = false;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    seedRandom(seed * 104729u);
    running().noteSequence.scrollPosition = 17;
    running().noteSequence.generateGameStream();
    ASSERT_EQ(running().noteSequence.userCount(), 64);
    EXPECT_EQ(running().noteSequence.scrollPosition, 17);
    int previous = -1;
    for (int slot = 0; slot < 64; ++slot) {
      const NoteEvent& n = running().noteSequence.userNotes[size_t(slot)];
      ASSERT_EQ(n.time, 32 * slot);
      ASSERT_EQ(n.length, 32);
      ASSERT_EQ(n.accidentals, 0);
      if (slot < 4 || slot >= 54) {
        ASSERT_EQ(n.pitch, 0) << "slot " << slot;
        continue;
      }
      const int index = whiteIndex(n.pitch);
      ASSERT_GE(index, 13) << "seed " << seed << " slot " << slot;
      ASSERT_LE(index, 22) << "seed " << seed << " slot " << slot;
      if (slot == 4) {
        ASSERT_LE(index, 21);
      }
      if (previous >= 0) {
        ASSERT_GE(std::abs(index - previous), 1) << "seed " << seed << " slot " << slot;
        ASSERT_LE(std::abs(index - previous), 3) << "seed " << seed << " slot " << slot;
      }
      reachedTop = reachedTop || index == 22;
      reachedBottom = reachedBottom || index == 13;
      previous = index;
    }
  }
  EXPECT_TRUE(reachedTop);  // D5 (74) belongs to the game's range
  EXPECT_TRUE(reachedBottom);
}

TEST_F(Generators, WorkedGameStreamStart) {
  // Start 14 + 97 div 4096 = 14; the walk is that of level 5 with D5 allowed:
  // 60, then (4582 refused) 15113 -1 -> 59, (9592 refused) 30677 +3 -> 64, 65, 71, 69, 67.
  seedRandom(18);
  running().noteSequence.generateGameStream();
  std::vector<uint8_t> first;
  for (int slot = 4; slot < 11; ++slot) first.push_back(running().noteSequence.userNotes[size_t(slot)].pitch);
  EXPECT_EQ(first, (std::vector<uint8_t>{60, 59, 64, 65, 71, 69, 67}));
}

}  // namespace
