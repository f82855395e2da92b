// The ear training's level with notes from outside the key: offered on the
// roller only while a key is chosen, its questions the key's melody with
// notes that lead by a semitone to the next one, spelled as they lead (the
// letter below raised going up, the letter above lowered going down), and
// checked by their spelling as every question is.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "sequence/random.h"
#include "tests/support/program.h"

namespace {

struct OutsideKeyLevel : ::testing::Test {
  void SetUp() override { program::restart(); }
};

std::vector<NoteEvent> question() {
  const NoteSequence& notes = running().noteSequence;
  return {notes.questionNotes.begin(), notes.questionNotes.begin() + notes.questionCount};
}

// The letter (white key) next to a written pitch, up or down.
int32_t nextLetter(int32_t pitch, int32_t up) {
  int32_t letter = pitch + up;
  while (isBlackKey(letter)) letter += up;
  return letter;
}

TEST_F(OutsideKeyLevel, QuestionsLeadBySemitonesSpelledAsTheyLead) {
  for (int32_t key = LOWEST_KEY_FIFTHS; key <= HIGHEST_KEY_FIFTHS; ++key)
    for (int32_t clef : {TrebleClef, BassClef, GrandStaff}) {
      int32_t withOutsideNotes = 0, raised = 0, lowered = 0;
      constexpr int32_t QUESTIONS = 60;
      for (int32_t q = 0; q < QUESTIONS; ++q) {
        seedRandom(uint32_t(500 + q * 31 + key * 7 + clef));
        running().noteSequence.generateQuestion(OUTSIDE_KEY_LEVEL, clef, {}, key);
        const std::vector<NoteEvent> asked = question();
        ASSERT_EQ(asked.size(), 7u);
        SCOPED_TRACE(testing::Message() << "key " << key << " clef " << clef << " question " << q);
        ASSERT_TRUE(inKeyScale(soundingPitch(asked.front()), key)) << "it starts in the key";
        ASSERT_TRUE(inKeyScale(soundingPitch(asked.back()), key)) << "it ends in the key";
        bool outside = false;
        for (size_t i = 0; i < asked.size(); ++i) {
          const NoteEvent& n = asked[i];
          ASSERT_EQ(n.time, i * 32);
          ASSERT_EQ(n.length, unitsOf(NoteLength::Half));
          ASSERT_FALSE(isBlackKey(n.pitch)) << "written on a white key's line";
          ASSERT_NE(n.accidentals, SHARP_ACCIDENTAL | FLAT_ACCIDENTAL);
          if (clef == GrandStaff) ASSERT_EQ(n.staff, asked.front().staff) << "one staff, as every grand-staff question";
          const int32_t sounding = soundingPitch(n);
          if (inKeyScale(sounding, key)) {
            ASSERT_EQ(n.accidentals, bitsOfAlteration(keyAlteration(key, stepOfPitch(n.pitch))));
            continue;
          }
          outside = true;
          const NoteEvent& next = asked[i + 1];
          ASSERT_TRUE(inKeyScale(soundingPitch(next), key)) << "it leads to a note of the key";
          const int32_t up = soundingPitch(next) - sounding;
          ASSERT_TRUE(up == 1 || up == -1) << "a semitone from the note it leads to";
          ASSERT_EQ(nextLetter(n.pitch, up), next.pitch) << "written on the letter next to it";
          // Raised going up: above the key's own note on that letter; lowered going down.
          ASSERT_EQ(alterationOfBits(n.accidentals), keyAlteration(key, stepOfPitch(n.pitch)) + up);
          (up == 1 ? raised : lowered)++;
        }
        withOutsideNotes += outside;
      }
      EXPECT_GE(withOutsideNotes, QUESTIONS * 9 / 10) << "key " << key << " clef " << clef;
      // Every letter of C sharp major is sharp already, of C flat major flat:
      // their notes outside the key would need double sharps or flats, which
      // the staff does not write, and so lead only the other way.
      if (key != HIGHEST_KEY_FIFTHS) EXPECT_GT(raised, 0) << "key " << key << " clef " << clef;
      if (key != LOWEST_KEY_FIFTHS) EXPECT_GT(lowered, 0) << "key " << key << " clef " << clef;
    }
}

TEST_F(OutsideKeyLevel, TheWeakNotesAidKeepsTheLevelsRules) {
  // E4 weighs most: the aid leans towards it, the notes outside the key still come.
  std::array<int32_t, SPELLED_NOTE_COUNT> weights{};
  weights.fill(1);
  weights[64] = 50;
  running().noteSequence.setNoteWeights(weights, {});
  int32_t outside = 0, e4 = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    seedRandom(seed);
    running().noteSequence.generateQuestion(OUTSIDE_KEY_LEVEL, TrebleClef, {}, 0);
    const std::vector<NoteEvent> asked = question();
    ASSERT_EQ(asked.size(), 7u);
    for (const NoteEvent& n : asked) {
      outside += !inKeyScale(soundingPitch(n), 0);
      e4 += soundingPitch(n) == 64;
    }
  }
  running().noteSequence.clearNoteWeights();
  EXPECT_GT(outside, 30);
  EXPECT_GT(e4, 40 * 7 / 4) << "more E4 than a fair share of the seven white keys";
}

TEST_F(OutsideKeyLevel, CMajorWritesSharpsUpAndFlatsDownAndFMajorANaturalToC) {
  struct Seen {
    int32_t key;
    uint8_t pitch, accidentals, ledTo;  // the outside note written, and the pitch written next
    bool found = false;
  };
  Seen wanted[] = {
      {0, 62, SHARP_ACCIDENTAL, 64},  // D sharp up to E
      {0, 64, FLAT_ACCIDENTAL, 62},   // E flat down to D
      {-1, 71, 0, 72},                // in F major, B natural up to C
      {2, 65, 0, 64},                 // in D major, F natural down to E
  };
  for (Seen& w : wanted)
    for (uint32_t seed = 1; seed < 400 && !w.found; ++seed) {
      seedRandom(seed);
      running().noteSequence.generateQuestion(OUTSIDE_KEY_LEVEL, TrebleClef, {}, w.key);
      const std::vector<NoteEvent> asked = question();
      for (size_t i = 0; i + 1 < asked.size(); ++i)
        w.found = w.found || (asked[i].pitch == w.pitch && asked[i].accidentals == w.accidentals &&
                              asked[i + 1].pitch == w.ledTo && !inKeyScale(soundingPitch(asked[i]), w.key));
    }
  for (const Seen& w : wanted) EXPECT_TRUE(w.found) << "key " << w.key << " pitch " << int(w.pitch);
}

TEST_F(OutsideKeyLevel, AnEnharmonicSpellingOfAnOutsideNoteIsWrong) {
  running().appState.setKey(0);
  forceState().mode() = Mode::Hearing;
  running().appState.setHearingLevel(OUTSIDE_KEY_LEVEL);
  seedRandom(3);
  running().noteSequence.generateQuestion(OUTSIDE_KEY_LEVEL, TrebleClef, {}, 0);
  const std::vector<NoteEvent> asked = question();
  for (const NoteEvent& n : asked) ASSERT_TRUE(running().noteSequence.addNote(n));
  EXPECT_TRUE(running().noteSequence.checkAnswer()) << "the question as written is right";
  EXPECT_EQ(running().noteSequence.questionLength(), 7);
  int respelled = 0;
  for (size_t i = 0; i < asked.size(); ++i) {
    if (asked[i].accidentals == 0) continue;
    running().noteSequence.clear();
    for (size_t j = 0; j < asked.size(); ++j) {
      NoteEvent n = asked[j];
      // D sharp as E flat, E flat as D sharp: the same key sounds.
      if (j == i) n = {n.time, n.length, uint8_t(nextLetter(n.pitch, n.accidentals == SHARP_ACCIDENTAL ? 1 : -1)),
                       uint8_t(n.accidentals ^ (SHARP_ACCIDENTAL | FLAT_ACCIDENTAL)), n.staff};
      ASSERT_EQ(soundingPitch(n), soundingPitch(asked[j]));
      ASSERT_TRUE(running().noteSequence.addNote(n));
    }
    EXPECT_FALSE(running().noteSequence.checkAnswer()) << "note " << i << " spelled as the melody would not";
    ++respelled;
  }
  EXPECT_GT(respelled, 0);
}

TEST_F(OutsideKeyLevel, TheRollerOffersItOnlyWhileAKeyIsChosen) {
  program::start();
  program::command(CMD_MODE_HEARING);
  AppState& state = running().appState;
  state.setHearingLevel(9);
  EXPECT_EQ(state.hearingLevel(), HIGHEST_SCALE_LEVEL) << "no key: the white keys' five levels, as always";
  running().noteSequence.clear();
  running().noteSequence.generateQuestion(OUTSIDE_KEY_LEVEL, TrebleClef, {}, NO_KEY);
  EXPECT_EQ(running().noteSequence.questionCount, 0) << "no notes outside a key that is not chosen";

  program::command(CMD_MENU_KEY_C_MAJOR - 1);  // F major
  ASSERT_EQ(state.key(), -1);
  program::command(CMD_MENU_ROLLER_UP);
  EXPECT_EQ(state.hearingLevel(), OUTSIDE_KEY_LEVEL);
  program::command(CMD_MENU_ROLLER_UP);
  EXPECT_EQ(state.hearingLevel(), OUTSIDE_KEY_LEVEL) << "the last level";

  program::command(CMD_PLAY);
  const std::vector<NoteEvent> asked = question();
  ASSERT_EQ(asked.size(), 7u);
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const NoteEvent& n) { return !inKeyScale(soundingPitch(n), -1); }));
  program::command(CMD_STOP);

  program::command(CMD_MENU_KEY_NONE);
  EXPECT_EQ(state.key(), NO_KEY);
  EXPECT_EQ(state.hearingLevel(), HIGHEST_SCALE_LEVEL) << "the level goes with the key";
}

}  // namespace
