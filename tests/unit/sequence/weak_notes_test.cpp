// The weak-notes aid's draw: a note the learner gets wrong comes up far more
// often, never more than twice in a row, and with the aid off the stream is
// the walk it always was for the same seed.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/key_notes.h"
#include "sequence/random.h"
#include "sequence/weak_notes.h"
#include "tests/support/program.h"

namespace {

constexpr uint8_t D4 = 62;
constexpr int STREAMS = 20;  // 50 notes each: 1,000 draws

std::vector<uint8_t> streamNotes() {
  std::vector<uint8_t> notes;
  for (int slot = 4; slot < 54; ++slot) notes.push_back(running().noteSequence.userNotes[size_t(slot)].pitch);
  return notes;
}

std::vector<uint8_t> draws(uint32_t seed) {
  seedRandom(seed);
  std::vector<uint8_t> all;
  for (int i = 0; i < STREAMS; ++i) {
    running().noteSequence.generateGameStream();
    const std::vector<uint8_t> notes = streamNotes();
    all.insert(all.end(), notes.begin(), notes.end());
  }
  return all;
}

// Every game note asked ten times and answered right in a second, but D4
// wrong half the time.
PitchTallies seededRecord() {
  PitchTallies tallies{};
  for (int32_t index = B3_WHITE_INDEX; index <= 22; ++index) {
    PitchTally& t = tallies[WHITE_KEY_NOTES[size_t(index)]];
    t.asked = 10;
    t.right = 10;
    t.rightMs = 10000;
  }
  tallies[D4].right = 5;
  tallies[D4].rightMs = 5000;
  tallies[D4].givenInstead[64] = 5;
  return tallies;
}

struct WeakNotes : ::testing::Test {
  void SetUp() override { program::start(); }
};

TEST_F(WeakNotes, AWeakNoteComesUpAtLeastTwiceAsOften) {
  const std::vector<uint8_t> plain = draws(12345);
  running().noteSequence.setNoteWeights(weakNoteWeights(seededRecord()));
  const std::vector<uint8_t> weighted = draws(12345);
  ASSERT_EQ(plain.size(), 1000u);
  ASSERT_EQ(weighted.size(), 1000u);
  const auto count = [](const std::vector<uint8_t>& notes, uint8_t pitch) {
    return std::count(notes.begin(), notes.end(), pitch);
  };
  EXPECT_GE(count(weighted, D4), 2 * count(plain, D4)) << "plain " << count(plain, D4);
  // Every other note still comes, and each stays within the game's keys.
  for (int32_t index = B3_WHITE_INDEX; index <= 22; ++index)
    EXPECT_GT(count(weighted, WHITE_KEY_NOTES[size_t(index)]), 20) << int(WHITE_KEY_NOTES[size_t(index)]);
  EXPECT_EQ(count(weighted, D4) + [&] {
    long others = 0;
    for (int32_t index = B3_WHITE_INDEX; index <= 22; ++index)
      if (WHITE_KEY_NOTES[size_t(index)] != D4) others += count(weighted, WHITE_KEY_NOTES[size_t(index)]);
    return others;
  }(), 1000);
}

TEST_F(WeakNotes, NoNoteComesMoreThanTwiceInARow) {
  // Weighted almost all to D4, the draw must still break its runs.
  NoteWeights weights{};
  weights.fill(1);
  weights[D4] = 100000;
  running().noteSequence.setNoteWeights(weights);
  // Each stream on its own: rests stand between one stream and the next.
  seedRandom(7);
  int longest = 1;
  for (int i = 0; i < STREAMS; ++i) {
    running().noteSequence.generateGameStream();
    const std::vector<uint8_t> notes = streamNotes();
    int run = 1;
    for (size_t k = 1; k < notes.size(); ++k) {
      run = notes[k] == notes[k - 1] ? run + 1 : 1;
      longest = std::max(longest, run);
    }
  }
  EXPECT_EQ(longest, 2);
}

TEST_F(WeakNotes, WithTheAidOffTheStreamIsTheWalk) {
  const std::vector<uint8_t> before = draws(99);
  running().noteSequence.setNoteWeights(weakNoteWeights(seededRecord()));
  ASSERT_NE(draws(99), before);
  running().noteSequence.clearNoteWeights();
  EXPECT_EQ(draws(99), before);
}

TEST_F(WeakNotes, WeightsGrowWithWrongAnswersAndSlowness) {
  PitchTallies tallies{};
  auto set = [&](uint8_t pitch, int32_t asked, int32_t right, int64_t ms) {
    tallies[pitch].asked = asked;
    tallies[pitch].right = right;
    tallies[pitch].rightMs = ms;
  };
  set(60, 10, 10, 10000);  // right, at the mean pace
  set(62, 10, 5, 5000);    // wrong half the time
  set(64, 10, 10, 30000);  // right, but slow
  const NoteWeights w = weakNoteWeights(tallies);
  EXPECT_EQ(w[67], BASE_NOTE_WEIGHT);  // never asked
  EXPECT_EQ(w[60], BASE_NOTE_WEIGHT);
  EXPECT_EQ(w[62], BASE_NOTE_WEIGHT + WRONG_NOTE_WEIGHT / 2);
  EXPECT_GT(w[64], BASE_NOTE_WEIGHT);
  EXPECT_LE(w[64], BASE_NOTE_WEIGHT + SLOW_NOTE_WEIGHT);
}

}  // namespace
