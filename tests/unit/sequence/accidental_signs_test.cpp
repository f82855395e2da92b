// The rules that decide which written notes carry a sign, a table of bars:
// the key's alterations, an accidental's hold to the bar line on its own
// line and staff, the natural that cancels either, and the game's passing
// notes, each read against the key alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_signature.h"
#include "sequence/accidental_signs.h"

namespace {

using Sign = AccidentalSign;
constexpr uint8_t S = SHARP_ACCIDENTAL, F = FLAT_ACCIDENTAL;
constexpr Sign NO = Sign::None, SH = Sign::Sharp, FL = Sign::Flat, NA = Sign::Natural;

struct Case {
  std::string name;
  int32_t fifths;
  std::vector<NoteEvent> notes;
  std::vector<Sign> signs;
  bool bars = true;
};

NoteEvent at(uint16_t time, uint8_t pitch, uint8_t accidentals = 0, uint8_t staff = 0) {
  return {time, unitsOf(NoteLength::Quarter), pitch, accidentals, staff};
}

TEST(AccidentalSigns, FollowTheKeyTheBarAndTheLine) {
  const std::vector<Case> cases = {
      {"C major: F sharp, G, F natural", 0, {at(0, 65, S), at(16, 67), at(32, 65)}, {SH, NO, NA}},
      {"the sharp holds to the bar line", 0, {at(0, 65, S), at(16, 65, S)}, {SH, NO}},
      {"the bar line resets", 0, {at(0, 65, S), at(64, 65, S), at(80, 65)}, {SH, SH, NA}},
      {"another octave is another line", 0, {at(0, 65, S), at(16, 77, S), at(32, 77)}, {SH, SH, NA}},
      {"white keys under no key", 0, {at(0, 60), at(16, 64), at(32, 71)}, {NO, NO, NO}},
      {"G major: F sharp is the key's", 1, {at(0, 65, S), at(16, 77, S)}, {NO, NO}},
      {"G major: F natural cancels the key", 1, {at(0, 65), at(16, 65), at(32, 65, S)}, {NA, NO, SH}},
      {"F major: B flat is the key's, B natural is not", -1, {at(0, 71, F), at(16, 71), at(32, 71, F)}, {NO, NA, FL}},
      {"E flat major: E, A and B flat", -3, {at(0, 64, F), at(16, 69, F), at(32, 71, F), at(48, 62)}, {NO, NO, NO, NO}},
      {"D major: an accidental outside it", 2, {at(0, 67, S), at(16, 72, S), at(32, 72)}, {SH, NO, NA}},
      {"C sharp major: every letter sharp", 7, {at(0, 71, S), at(16, 64, S), at(32, 64)}, {NO, NO, NA}},
      {"C flat major: every letter flat", -7, {at(0, 65, F), at(16, 65, S)}, {NO, SH}},
      {"a chord's notes each against the bar", 0, {at(0, 60, S), at(0, 64, F), at(0, 67)}, {SH, FL, NO}},
      {"the grand staff's staves apart", 0, {at(0, 60, S, 0), at(16, 60, 0, 1), at(32, 60, S, 0)}, {SH, NO, NO}},
      {"rests carry nothing", 1, {at(0, 0), at(32, 65)}, {NO, NA}},
      {"the game: each note against the key", 0, {at(0, 65, S), at(32, 65, S)}, {SH, SH}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(accidentalSigns(c.notes.data(), c.notes.size(), c.fifths, c.bars), c.signs) << c.name;
  }
}

TEST(AccidentalSigns, AnUnmarkedNoteReadsAsTheBarOrTheKeySays) {
  const std::vector<NoteEvent> bar = {at(0, 65), at(16, 71, F), at(64, 67)};
  struct Read {
    int32_t fifths;
    uint16_t time;
    uint8_t pitch;
    int32_t alteration;
  };
  for (const Read& r : std::vector<Read>{
           {1, 32, 65, 0},    // after the natural in the bar
           {1, 0, 65, 1},     // before it: the key's
           {1, 64, 65, 1},    // the next bar: the key's again
           {0, 32, 71, -1},   // the flat earlier in the bar
           {0, 32, 59, 0},    // another octave
           {-1, 96, 71, -1},  // F major's B flat
       })
    EXPECT_EQ(alterationInEffect(bar.data(), bar.size(), r.fifths, r.time, r.pitch, 0), r.alteration)
        << r.fifths << " " << r.time << " " << int(r.pitch);
}

TEST(KeySignature, SpellsEveryKeyOfEveryKey) {
  struct Spelled {
    int32_t fifths;
    int sounding;
    uint8_t pitch, accidentals;
  };
  for (const Spelled& s : std::vector<Spelled>{
           {0, 61, 60, S},   {0, 70, 69, S},   {0, 64, 64, 0},  // C major: sharps, as the keys are named
           {1, 66, 65, S},   {1, 65, 65, 0},   {1, 70, 69, S},  // G major: F sharp; F natural
           {-1, 70, 71, F},  {-1, 71, 71, 0},  {-1, 61, 62, F}, // F major: B flat; flats for the rest
           {-5, 66, 67, F},  {-5, 61, 62, F},                   // D flat major: G flat, D flat
           {6, 65, 64, S},   {7, 60, 59, S},                    // E sharp, B sharp (of the octave below)
           {-6, 59, 60, F},  {-7, 64, 65, F},                   // C flat (of the octave above), F flat
       }) {
    const Spelling spelled = spellInKey(s.sounding, s.fifths);
    EXPECT_EQ(spelled.pitch, s.pitch) << s.fifths << " " << s.sounding;
    EXPECT_EQ(spelled.accidentals, s.accidentals) << s.fifths << " " << s.sounding;
  }
  EXPECT_TRUE(inKeyScale(70, -1));
  EXPECT_FALSE(inKeyScale(71, -1));
  EXPECT_EQ(tonicAtOrAbove(60, 1), 67);
  EXPECT_EQ(tonicAtOrAbove(60, -3), 63);
  EXPECT_EQ(tonicAtOrAbove(60, 0), 60);
}

}  // namespace
