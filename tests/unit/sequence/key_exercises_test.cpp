// The exercises under a key: the hearing questions keep to the key's scale,
// start on its tonic at level 1 and on its tonic chord at levels 2 and 4,
// and are written as the key spells them, so that F major asks B flat and
// takes B flat, not A sharp; the game's stream is the key's and is judged by
// what the keys sound; under no key both are the white-key exercises, draw
// for draw.
#include <gtest/gtest.h>

#include <vector>

#include "base/key_signature.h"
#include "sequence/random.h"
#include "tests/support/program.h"

namespace {

// Restarting before each test drops what an earlier test left in the shared program. It also seeds
// the generator from the calendar time, so a test that needs repeatable draws must call seedRandom
// in its body, after this.
struct KeyExercises : ::testing::Test {
  void SetUp() override { program::restart(); }
};

// Copies only the first questionCount slots, so the unused rest of the array stays out of
// comparisons and the copy survives the next generateQuestion.
std::vector<NoteEvent> question() {
  return {running().noteSequence.questionNotes.begin(), running().noteSequence.questionNotes.begin() + running().noteSequence.questionCount};
}

TEST_F(KeyExercises, QuestionsKeepToTheKeyAndStartOnItsTonic) {
  for (int32_t key = LOWEST_KEY_FIFTHS; key <= HIGHEST_KEY_FIFTHS; ++key)
    for (int32_t clef : {TrebleClef, BassClef, GrandStaff})
      for (int32_t level = 1; level <= 5; ++level) {
        // Key and level get a seed of their own (key -1, level 3 gives 993); the three clefs share
        // it, so they start from the same draws.
        seedRandom(uint32_t(1000 + key * 10 + level));
        running().noteSequence.generateQuestion(level, clef, {}, key);
        const std::vector<NoteEvent> asked = question();
        ASSERT_EQ(asked.size(), level <= 3 ? 5u : 7u);
        for (const NoteEvent& n : asked) {
          // The pitch is the written white key and the accidentals shift it: B flat is stored as
          // 71 with a flat and sounds 70. The scale is therefore checked on the sounding pitch,
          // the spelling on the written one.
          ASSERT_TRUE(inKeyScale(soundingPitch(n), key)) << key << " " << level << " " << int(n.pitch);
          ASSERT_EQ(n.accidentals, bitsOfAlteration(keyAlteration(key, stepOfPitch(n.pitch))))
              << "written as the key writes it";
        }
        // Comparing steps rather than pitches leaves the octave out, so one check serves every
        // clef.
        const int32_t tonic = stepOfPitch(tonicAtOrAbove(60, key));
        if (level == 1) EXPECT_EQ(stepOfPitch(asked[0].pitch), tonic) << key << " " << clef;
        if (level == 2 || level == 4) {
          // Adding 7 keeps the remainder from going negative: tonic step 5 and a start on step 0
          // give (0 - 5 + 7) % 7 = 2, the chord's third.
          const int32_t fromTonic = (stepOfPitch(asked[0].pitch) - tonic + 7) % 7;
          EXPECT_TRUE(fromTonic == 0 || fromTonic == 2 || fromTonic == 4) << key << " " << level;
        }
      }
}

TEST_F(KeyExercises, UnderNoKeyTheQuestionsAndTheStreamAreTheWhiteKeysOnes) {
  for (int32_t level = 1; level <= 5; ++level) {
    seedRandom(77);
    running().noteSequence.generateQuestion(level, TrebleClef, {});
    const std::vector<NoteEvent> before = question();
    // The same seed again, so a difference could come only from the key argument.
    seedRandom(77);
    running().noteSequence.generateQuestion(level, TrebleClef, {}, NO_KEY);
    EXPECT_EQ(question(), before) << level;
  }
  seedRandom(5);
  running().noteSequence.generateGameStream(BassClef, {});
  const auto before = running().noteSequence.userNotes;
  seedRandom(5);
  running().noteSequence.generateGameStream(BassClef, {}, NO_KEY);
  EXPECT_EQ(running().noteSequence.userNotes, before);
}

TEST_F(KeyExercises, FMajorAsksBFlatAndTakesBFlatNotASharp) {
  forceState().mode() = Mode::Hearing;
  forceState().hearingLevel() = 5;
  bool askedBFlat = false;
  // The search stops at the first question with a B flat, which leaves that question in place as
  // the one checkAnswer judges below.
  for (uint32_t seed = 1; seed < 200 && !askedBFlat; ++seed) {
    seedRandom(seed);
    running().noteSequence.generateQuestion(5, TrebleClef, {}, -1);
    for (const NoteEvent& n : question()) askedBFlat = askedBFlat || (n.pitch == 71 && n.accidentals == FLAT_ACCIDENTAL);
  }
  ASSERT_TRUE(askedBFlat) << "some question of level 5 in F major asks B flat 4";
  // Empties the user's notes but keeps the question, so the answer can be entered afresh.
  running().noteSequence.clear();
  for (const NoteEvent& n : question()) ASSERT_TRUE(running().noteSequence.addNote(n));
  EXPECT_TRUE(running().noteSequence.checkAnswer()) << "the question as written is right";
  running().noteSequence.clear();
  for (NoteEvent n : question()) {
    // Both spellings sound 70 (71 - 1 and 69 + 1); time, length and staff are kept, so spelling is
    // the only difference.
    if (n.pitch == 71 && n.accidentals == FLAT_ACCIDENTAL) n = {n.time, n.length, 69, SHARP_ACCIDENTAL, n.staff};
    ASSERT_TRUE(running().noteSequence.addNote(n));
  }
  EXPECT_FALSE(running().noteSequence.checkAnswer()) << "A sharp sounds the same but is not the key's B flat";
}

TEST_F(KeyExercises, TheGameStreamIsTheKeysAndIsJudgedBySound) {
  seedRandom(9);
  running().noteSequence.generateGameStream(TrebleClef, {}, 2);
  int altered = 0;
  for (const NoteEvent& n : running().noteSequence.userNotes) {
    // Pitch 0 marks a rest, which belongs to no scale.
    if (n.pitch == 0) continue;
    ASSERT_TRUE(inKeyScale(soundingPitch(n), 2)) << int(n.pitch);
    altered += n.accidentals != 0;
  }
  EXPECT_GT(altered, 0) << "D major's F sharps and C sharps come up";
  for (int32_t slot = 0; slot < NOTE_CAPACITY; ++slot) {
    // The scroll position is the slot being judged, so this visits the whole stream, rests
    // included.
    running().noteSequence.scrollPosition = slot;
    const NoteEvent& n = running().noteSequence.userNotes[size_t(slot)];
    if (n.pitch == 0) {
      EXPECT_EQ(running().noteSequence.judgeSoundingKey(60), Rest);
      continue;
    }
    EXPECT_EQ(running().noteSequence.judgeSoundingKey(soundingPitch(n)), Hit);
    // F sharp is stored as 65 with a sharp: key 66 hits, key 65 misses.
    if (n.accidentals) EXPECT_EQ(running().noteSequence.judgeSoundingKey(n.pitch), Miss) << "the white key is another note";
  }
}

TEST_F(KeyExercises, TheTonicChordHeardFirstIsTheKeys) {
  program::start();
  program::command(CMD_MODE_HEARING);
  forceState().tonicFirst() = true;
  // The key is set before the play command, because the list read below is the one that command
  // leaves.
  ASSERT_TRUE(running().appState.setKey(-1));
  program::command(CMD_PLAY);
  const MidiEvent* events = running().noteSequence.compiledList();
  ASSERT_NE(events, nullptr);
  std::vector<int> chord;
  // The note number is the second byte of a packed MIDI message. The first three events are taken
  // as the chord's note-ons, in the order root, third, fifth.
  for (int i = 0; i < 3; ++i) chord.push_back((events[i].message >> 8) & 0x7F);
  ASSERT_EQ(chord.size(), 3u);
  EXPECT_EQ(chord[0] % 12, 5) << "F major's root";
  EXPECT_EQ(chord[1] - chord[0], 4);
  EXPECT_EQ(chord[2] - chord[0], 7);
}

}  // namespace
