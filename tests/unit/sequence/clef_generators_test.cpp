// The exercises' notes in each clef, from fixed seeds: bass questions are the
// treble questions an octave down, grand-staff questions lie wholly on one
// staff and are answered there, the game's streams keep to their staves, and
// with the treble clef and no span the streams are today's.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/key_notes.h"
#include "sequence/random.h"
#include "tests/support/program.h"

namespace {

constexpr uint32_t SEEDS[] = {1u, 7u, 18u, 4242u, 1700000000u};

std::vector<NoteEvent> question() {
  return {running().noteSequence.questionNotes.begin(), running().noteSequence.questionNotes.begin() + running().noteSequence.questionCount};
}

std::vector<NoteEvent> stream() { return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.end()}; }

int whiteIndex(uint8_t pitch) {
  const auto* it = std::find(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), pitch);
  return it == WHITE_KEY_NOTES.end() ? -1 : int(it - WHITE_KEY_NOTES.begin());
}

struct ClefGenerators : ::testing::Test {
  void SetUp() override { program::restart(); }
};

TEST_F(ClefGenerators, TrebleQuestionsAndStreamsWithoutASpanAreTodays) {
  for (uint32_t seed : SEEDS) {
    for (int32_t level = 1; level <= 5; ++level) {
      seedRandom(seed);
      running().noteSequence.generateQuestion(level);
      const std::vector<NoteEvent> today = question();
      seedRandom(seed);
      running().noteSequence.generateQuestion(level, TrebleClef, {});
      EXPECT_EQ(question(), today) << seed << " level " << level;
    }
    seedRandom(seed);
    running().noteSequence.generateGameStream();
    const std::vector<NoteEvent> today = stream();
    seedRandom(seed);
    running().noteSequence.generateGameStream(TrebleClef, {});
    EXPECT_EQ(stream(), today) << seed;
  }
}

TEST_F(ClefGenerators, BassQuestionsAreTheTrebleQuestionsAnOctaveDown) {
  for (uint32_t seed : SEEDS) {
    for (int32_t level = 1; level <= 5; ++level) {
      seedRandom(seed);
      running().noteSequence.generateQuestion(level, TrebleClef);
      std::vector<NoteEvent> expected = question();
      for (NoteEvent& note : expected) note.pitch = uint8_t(note.pitch - 12);
      seedRandom(seed);
      running().noteSequence.generateQuestion(level, BassClef);
      EXPECT_EQ(question(), expected) << seed << " level " << level;
      // On the bass staff from B2 (its second line) up to middle C.
      for (const NoteEvent& note : question()) {
        EXPECT_GE(note.pitch, 47);
        EXPECT_LE(note.pitch, 60);
      }
    }
  }
}

TEST_F(ClefGenerators, AGrandStaffQuestionLiesWhollyOnOneStaffChosenAtRandom) {
  int onStaff[2] = {0, 0};
  // Seeds like the calendar times the program seeds with (a small seed's first
  // draw is always small).
  for (uint32_t seed = 1700000000u; seed < 1700000000u + 40 * 7919u; seed += 7919u) {
    for (int32_t level = 1; level <= 5; ++level) {
      seedRandom(seed);
      const bool lower = drawRandom() >= 16384;
      const int32_t clef = lower ? BassClef : TrebleClef;
      running().noteSequence.generateQuestion(level, clef);
      std::vector<NoteEvent> expected = question();
      for (NoteEvent& note : expected) note.staff = lower ? LowerStaff : UpperStaff;
      seedRandom(seed);
      running().noteSequence.generateQuestion(level, GrandStaff);
      ASSERT_EQ(question(), expected) << seed << " level " << level;
      ++onStaff[lower];
    }
  }
  EXPECT_GT(onStaff[0], 0);
  EXPECT_GT(onStaff[1], 0);
}

TEST_F(ClefGenerators, AGrandStaffAnswerIsRightOnlyOnTheQuestionsStaff) {
  // A bass-staff question with middle C in it, answered note for note.
  seedRandom(3);
  int32_t tries = 0;
  do running().noteSequence.generateQuestion(2, GrandStaff);
  while (++tries < 200 && !std::any_of(running().noteSequence.questionNotes.begin(),
                                       running().noteSequence.questionNotes.begin() + running().noteSequence.questionCount,
                                       [](const NoteEvent& n) { return n.pitch == 60 && n.staff == LowerStaff; }));
  ASSERT_LT(tries, 200);
  running().noteSequence.clear();
  for (const NoteEvent& note : question()) ASSERT_TRUE(running().noteSequence.addNote(note));
  EXPECT_TRUE(running().noteSequence.checkAnswer());
  // The same sounds with middle C written on the treble staff.
  running().noteSequence.clear();
  for (NoteEvent note : question()) {
    if (note.pitch == 60) note.staff = UpperStaff;
    ASSERT_TRUE(running().noteSequence.addNote(note));
  }
  EXPECT_FALSE(running().noteSequence.checkAnswer());
}

TEST_F(ClefGenerators, TheBassStreamStandsOnTheTrebleStreamsRows) {
  for (uint32_t seed : SEEDS) {
    seedRandom(seed);
    running().noteSequence.generateGameStream(TrebleClef);
    const std::vector<NoteEvent> treble = stream();
    seedRandom(seed);
    running().noteSequence.generateGameStream(BassClef);
    const std::vector<NoteEvent> bass = stream();
    for (size_t slot = 0; slot < bass.size(); ++slot) {
      EXPECT_EQ(bass[slot].time, treble[slot].time);
      EXPECT_EQ(bass[slot].staff, UpperStaff);
      if (treble[slot].pitch == 0) {
        EXPECT_EQ(bass[slot].pitch, 0) << slot;
      } else {
        // Twelve white keys down: the same row of the staff, D2 to F3.
        EXPECT_EQ(whiteIndex(bass[slot].pitch), whiteIndex(treble[slot].pitch) - 12) << seed << " slot " << slot;
        EXPECT_GE(bass[slot].pitch, 38);
        EXPECT_LE(bass[slot].pitch, 53);
      }
    }
  }
}

TEST_F(ClefGenerators, TheGrandStaffStreamComesFromBothStaves) {
  for (uint32_t seed : SEEDS) {
    seedRandom(seed);
    running().noteSequence.generateGameStream(GrandStaff);
    int perStaff[2] = {0, 0};
    int previous = -1;
    for (int slot = 4; slot < 54; ++slot) {
      const NoteEvent& note = running().noteSequence.userNotes[size_t(slot)];
      ASSERT_GE(note.pitch, 47) << slot;  // B2
      ASSERT_LE(note.pitch, 74) << slot;  // D5
      EXPECT_EQ(note.staff, note.pitch < 60 ? LowerStaff : UpperStaff) << slot;
      const int index = whiteIndex(note.pitch);
      if (previous >= 0) {
        EXPECT_LE(std::abs(index - previous), 3) << slot;
      }
      EXPECT_NE(index, previous) << slot;
      previous = index;
      ++perStaff[note.staff];
    }
    EXPECT_GT(perStaff[UpperStaff], 0) << seed;
    EXPECT_GT(perStaff[LowerStaff], 0) << seed;
    EXPECT_EQ(running().noteSequence.userNotes[3].pitch, 0);
    EXPECT_EQ(running().noteSequence.userNotes[54].pitch, 0);
  }
}

}  // namespace
