// Each note as it is read: its sound and its letter. The plain spelling of a
// sound is numbered by its MIDI note, the other one 128 above; every note
// written with a single sign keeps its letter and sign through the number,
// and the key decides which of the two a letter or a played key is.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "base/key_signature.h"
#include "base/spelled_note.h"
#include "sequence/note_sequence.h"

namespace {

bool isWhite(int32_t pitch) {
  constexpr bool WHITE[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
  return WHITE[pitch % 12];
}

TEST(SpelledNote, EveryWrittenNoteKeepsItsLetterAndSignAndTwoSpellingsNeverMeet) {
  std::set<SpelledNote> seen;
  for (int32_t written = 0; written <= 127; ++written) {
    if (!isWhite(written)) continue;
    for (int32_t alteration = -1; alteration <= 1; ++alteration) {
      const int32_t sounding = written + alteration;
      if (sounding < 0 || sounding > 127) continue;
      SCOPED_TRACE(std::to_string(written) + " " + std::to_string(alteration));
      const SpelledNote note = spelledNote(written, alteration);
      ASSERT_TRUE(isSpelledNote(note));
      EXPECT_EQ(soundingOf(note), sounding);
      EXPECT_EQ(writtenOf(note), written);
      EXPECT_EQ(alterationOf(note), alteration);
      EXPECT_TRUE(seen.insert(note).second) << "two spellings share the number " << int(note);
      // A white key as a natural and a black key as the sharp below: the
      // record's old numbers.
      EXPECT_EQ(isPlainSpelling(note), alteration == (isWhite(sounding) ? 0 : 1));
      if (isPlainSpelling(note)) {
        EXPECT_EQ(note, plainNote(uint8_t(sounding)));
      }
    }
  }
  for (int32_t pitch = 0; pitch <= 127; ++pitch) EXPECT_TRUE(seen.count(plainNote(uint8_t(pitch)))) << "every sound is written";
  for (int32_t note = 128; note < 256; ++note) {
    if (!seen.count(SpelledNote(note))) EXPECT_FALSE(isSpelledNote(SpelledNote(note))) << note;
  }
}

TEST(SpelledNote, TheKeyDecidesWhichSpellingALetterOrAPlayedKeyIs) {
  struct Case {
    int32_t key;
    int32_t whiteKey;   // a letter, read in the key
    SpelledNote letter;
    int32_t played;     // a key played, spelled by the key
    SpelledNote spelled;
  };
  const Case cases[] = {
      {NO_KEY, 65, 65, 66, 66},                                  // white keys as they are; black keys as sharps
      {0, 71, 71, 70, 70},                                       // C major: sharps
      {1, 65, 66, 66, 66},                                       // G major: F#4
      {-5, 67, spelledNote(67, -1), 66, spelledNote(67, -1)},    // D flat major: Gb4
      {-1, 71, spelledNote(71, -1), 70, spelledNote(71, -1)},    // F major: Bb4, not A#4
      {6, 64, spelledNote(64, 1), 65, spelledNote(64, 1)},       // F sharp major: E#4
      {-7, 72, spelledNote(72, -1), 71, spelledNote(72, -1)},    // C flat major: Cb5 sounds B4
      {-3, 62, 62, 66, spelledNote(67, -1)},                     // E flat major: D natural; a black key outside it flat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(letterInKey(c.whiteKey, c.key), c.letter);
    EXPECT_EQ(playedInKey(c.played, c.key), c.spelled);
  }
  // A written note's own bits give its spelling, whatever the key.
  EXPECT_EQ(spelledNoteOf({0, 16, 67, FLAT_ACCIDENTAL, 0}), spelledNote(67, -1));
  EXPECT_EQ(spelledNoteOf({0, 16, 65, SHARP_ACCIDENTAL, 0}), SpelledNote(66));
  EXPECT_EQ(spelledNoteOf({0, 16, 64, SHARP_ACCIDENTAL, 0}), spelledNote(64, 1));
  EXPECT_EQ(spelledNoteOf({0, 16, 64, 0, 0}), SpelledNote(64));
}

}  // namespace
