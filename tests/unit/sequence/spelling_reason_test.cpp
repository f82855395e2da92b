// Why an answer that sounds right is written wrong: the note of the key
// signature (A sharp for F major's B flat), a note from outside the key
// that leads a semitone up (the letter below raised) or down (the letter
// above lowered), any other spelling; nothing for an answer right as
// written or wrong in its sound, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_signature.h"
#include "base/translation.h"
#include "platform/platform.h"
#include "sequence/spelling_reason.h"

namespace {

constexpr uint8_t S = SHARP_ACCIDENTAL, F = FLAT_ACCIDENTAL;

// A slot is one half note wide, 32 time units, so slot 2 starts at 64. The pitch is the written
// white key and the sign stands apart: 71 with F and 69 with S both sound as 70, which is how a
// case gets one sound in two spellings.
NoteEvent half(int slot, uint8_t pitch, uint8_t accidentals = 0, uint8_t staff = UpperStaff) {
  return {uint16_t(slot * 32), uint8_t(NoteLength::Half), pitch, accidentals, staff};
}

// An empty answer passes a size of 0, and its data pointer may then be null. The key counts
// fifths, sharps above zero and flats below: -1 is F major, 1 is G major.
std::string reason(const std::vector<NoteEvent>& asked, const std::vector<NoteEvent>& given, int32_t key) {
  return spellingReason(asked.data(), asked.size(), given.data(), given.size(), key);
}

TEST(SpellingReason, SaysHowTheQuestionWritesTheNoteAndWhy) {
  struct Case {
    const char* what;
    int32_t key;
    std::vector<NoteEvent> asked, given;
    const char* expected;
  };
  // Only the first misspelled note is explained, as the row with two A sharps shows. A note with a
  // wrong sound is passed over and the search goes on: 67 for 65 gives nothing, yet the A sharp
  // after it is still note 2. Notes are matched by time and staff as well as sound, so a right
  // sound a column late or on the other staff gives no text. The semitone reasons look at the next
  // note asked: 63 before 64 leads up, 63 before 62 leads down. The last G flat has no next note,
  // so it gets the plain sentence.
  const Case cases[] = {
      {"F major's B flat written A sharp", -1, {half(0, 65), half(1, 71, F), half(2, 69)},
       {half(0, 65), half(1, 69, S), half(2, 69)},
       "2つ目の音はヘ長調の音階の音なので B♭4 と書きます。A♯4 ではありません。"},
      {"G major's F sharp written G flat", 1, {half(0, 67), half(1, 65, S)}, {half(0, 67), half(1, 67, F)},
       "2つ目の音はト長調の音階の音なので F♯4 と書きます。G♭4 ではありません。"},
      {"D sharp up to E written E flat", 0, {half(0, 60), half(1, 62, S), half(2, 64)},
       {half(0, 60), half(1, 64, F), half(2, 64)},
       "2つ目の音は E4 へ半音上がる音なので、下の音を上げて D♯4 と書きます。E♭4 ではありません。"},
      {"E flat down to D written D sharp", 0, {half(0, 67), half(1, 64, F), half(2, 62)},
       {half(0, 67), half(1, 62, S), half(2, 62)},
       "2つ目の音は D4 へ半音下がる音なので、上の音を下げて E♭4 と書きます。D♯4 ではありません。"},
      {"F major's B natural up to C written C flat", -1, {half(0, 69), half(1, 71), half(2, 72)},
       {half(0, 69), half(1, 72, F), half(2, 72)},
       "2つ目の音は C5 へ半音上がる音なので、下の音を上げて B♮4 と書きます。C♭5 ではありません。"},
      {"an outside note that leads nowhere", 0, {half(0, 60), half(1, 67, F)}, {half(0, 60), half(1, 65, S)},
       "2つ目の音は G♭4 と書きます。F♯4 ではありません。"},
      {"no key: F written E sharp", NO_KEY, {half(0, 65)}, {half(0, 64, S)},
       "1つ目の音は F4 と書きます。E♯4 ではありません。"},
      {"the first of two", -1, {half(0, 71, F), half(1, 71, F)}, {half(0, 69, S), half(1, 69, S)},
       "1つ目の音はヘ長調の音階の音なので B♭4 と書きます。A♯4 ではありません。"},
      {"a note right after a wrong one", -1, {half(0, 65), half(1, 71, F)}, {half(0, 67), half(1, 69, S)},
       "2つ目の音はヘ長調の音階の音なので B♭4 と書きます。A♯4 ではありません。"},
      {"right as written", -1, {half(0, 65), half(1, 71, F)}, {half(0, 65), half(1, 71, F)}, ""},
      {"a wrong sound", -1, {half(0, 71, F)}, {half(0, 71)}, ""},
      {"a sound right but a column late", -1, {half(0, 71, F), half(1, 72)}, {half(1, 69, S)}, ""},
      {"the grand staff's other staff", -1, {half(0, 71, F, UpperStaff)}, {half(0, 69, S, LowerStaff)}, ""},
      {"no answer", -1, {half(0, 71, F)}, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(reason(c.asked, c.given, c.key), c.expected) << c.what;
}

TEST(SpellingReason, NamesNotesAndKeysInEnglishToo) {
  // An assertion that stops the test, since without the catalogue every English text below would
  // fail for the same cause.
  ASSERT_TRUE(useCatalogue("en", platform::catalogueBytes("en")));
  EXPECT_EQ(reason({half(0, 65), half(1, 71, F)}, {half(0, 65), half(1, 69, S)}, -1),
            "Note 2 is a note of the F major scale, so it is written B♭4, not A♯4.");
  // D sharp sounds 63 and the next note is 64, so the reason is the step up; being in C major, the
  // key signature cannot explain it.
  EXPECT_EQ(reason({half(0, 62, S), half(1, 64)}, {half(0, 64, F), half(1, 64)}, 0),
            "Note 1 goes up a semitone to E4, so it is written as the letter below raised: D♯4, not E♭4.");
  EXPECT_EQ(reason({half(0, 64, F), half(1, 62)}, {half(0, 62, S), half(1, 62)}, 0),
            "Note 1 goes down a semitone to D4, so it is written as the letter above lowered: E♭4, not D♯4.");
  EXPECT_EQ(reason({half(0, 65)}, {half(0, 64, S)}, NO_KEY), "Note 1 is written F4, not E♯4.");
  // The table runs from seven flats to seven sharps.
  EXPECT_EQ(majorKeyName(LOWEST_KEY_FIFTHS), "C♭ major");
  EXPECT_EQ(majorKeyName(-3), "E♭ major");
  EXPECT_EQ(majorKeyName(6), "F♯ major");
  EXPECT_EQ(majorKeyName(HIGHEST_KEY_FIFTHS), "C♯ major");
  // The chosen language outlives this test, and the cases above expect the Japanese source texts,
  // so it is put back. The checks before this line are EXPECTs, so a mismatch among them still
  // reaches it.
  useSourceTexts();
}

}  // namespace
