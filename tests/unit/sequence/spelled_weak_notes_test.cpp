// The weak-notes aid under a key leans on the note the key makes of each
// letter, as the record spells it: a weak Gb4 comes up in D flat major, and
// does not make G major ask more F#4, which is another note to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "sequence/random.h"
#include "sequence/weak_notes.h"
#include "tests/support/program.h"

namespace {

constexpr int32_t D_FLAT_MAJOR = -5, G_MAJOR = 1;
const SpelledNote G_FLAT4 = spelledNote(67, -1), F_SHARP4 = 66;
constexpr int STREAMS = 10;

// The stream notes of several games in `key`, as spelled.
std::vector<SpelledNote> gameNotes(int32_t key, uint32_t seed) {
  seedRandom(seed);
  std::vector<SpelledNote> notes;
  for (int i = 0; i < STREAMS; ++i) {
    running().noteSequence.generateGameStream(TrebleClef, {}, key);
    for (int slot = 4; slot < 54; ++slot) notes.push_back(spelledNoteOf(running().noteSequence.userNotes[size_t(slot)]));
  }
  return notes;
}

// The notes of many hearing questions at level 3 in `key`, as spelled.
std::vector<SpelledNote> questionNotes(int32_t key, uint32_t seed) {
  seedRandom(seed);
  std::vector<SpelledNote> notes;
  for (int i = 0; i < 100; ++i) {
    running().noteSequence.generateQuestion(3, TrebleClef, {}, key);
    for (int n = 0; n < running().noteSequence.questionCount; ++n)
      notes.push_back(spelledNoteOf(running().noteSequence.questionNotes[size_t(n)]));
  }
  return notes;
}

long countOf(const std::vector<SpelledNote>& notes, SpelledNote note) { return std::count(notes.begin(), notes.end(), note); }

struct SpelledWeakNotes : ::testing::Test {
  void SetUp() override { program::start(); }
};

TEST_F(SpelledWeakNotes, AWeakSpellingComesUpInTheKeyThatWritesItAndNowhereElse) {
  NoteWeights even{};
  even.fill(BASE_NOTE_WEIGHT);
  NoteWeights weakGFlat = even;
  weakGFlat[G_FLAT4] = 50 * BASE_NOTE_WEIGHT;
  using Draw = std::vector<SpelledNote> (*)(int32_t, uint32_t);
  for (Draw draw : {Draw(gameNotes), Draw(questionNotes)}) {
    running().noteSequence.setNoteWeights(even);
    const std::vector<SpelledNote> flatEven = draw(D_FLAT_MAJOR, 5), sharpEven = draw(G_MAJOR, 5);
    running().noteSequence.setNoteWeights(weakGFlat);
    const std::vector<SpelledNote> flatLeant = draw(D_FLAT_MAJOR, 5), sharpLeant = draw(G_MAJOR, 5);
    ASSERT_GT(countOf(flatEven, G_FLAT4), 0) << "D flat major writes its G as Gb4";
    EXPECT_GE(countOf(flatLeant, G_FLAT4), 2 * countOf(flatEven, G_FLAT4));
    EXPECT_EQ(countOf(flatLeant, F_SHARP4), 0) << "D flat major never writes F#4";
    // G major's F#4 sounds as Gb4 but is another note: the draw stays even.
    ASSERT_GT(countOf(sharpEven, F_SHARP4), 0);
    EXPECT_EQ(sharpLeant, sharpEven);
  }
}

TEST_F(SpelledWeakNotes, AGameOpensWithTheDueNotesAsTheKeyWritesThem) {
  NoteWeights weights{};
  weights.fill(BASE_NOTE_WEIGHT);
  const SpelledNote B_FLAT4 = spelledNote(71, -1);
  running().noteSequence.setNoteWeights(weights, {G_FLAT4, B_FLAT4});
  seedRandom(3);
  running().noteSequence.generateGameStream(TrebleClef, {}, D_FLAT_MAJOR);
  EXPECT_EQ(spelledNoteOf(running().noteSequence.userNotes[4]), G_FLAT4);
  EXPECT_EQ(spelledNoteOf(running().noteSequence.userNotes[5]), B_FLAT4);
}

}  // namespace
