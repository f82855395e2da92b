// Ear training in F major as the learner does it: the answer written by
// clicking the staff (the B line gives B flat, as the key signature says)
// is right; A sharp, clicked on the A space and raised, sounds the same but
// is wrong, and with the answer shown the band under the staff says why,
// until the next question. A wrong note of another sound says nothing
// there, and the band is then never drawn.
#include <gtest/gtest.h>

#include <string>

#include "sequence/random.h"
#include "tests/unit/exercises/exercise_flow.h"
#include "view/main_view.h"

namespace {

using namespace flow;

constexpr int32_t F_MAJOR = -1;

struct SpellingReasonFlow : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_HEARING);
    program::command(CMD_MENU_KEY_C_MAJOR + F_MAJOR);
    program::command(CMD_MENU_SHOW_ANSWER);
    ASSERT_EQ(running().appState.key(), F_MAJOR);
    ASSERT_TRUE(running().appState.showAnswer());
    running().appState.setHearingLevel(5);
  }

  // A question with a B flat in it, played until it waits for the answer.
  void playQuestionWithBFlat() {
    for (uint32_t seed = 1; seed < 200; ++seed) {
      seedRandom(seed);
      program::command(CMD_PLAY);
      if (bFlatAt() >= 0) return playQuestionToInput();
      program::command(CMD_STOP);
    }
    FAIL() << "no question of level 5 in F major asks B flat 4";
  }

  int bFlatAt() {
    for (int i = 0; i < running().noteSequence.questionCount; ++i)
      if (running().noteSequence.questionNotes[size_t(i)].pitch == 71 &&
          running().noteSequence.questionNotes[size_t(i)].accidentals == FLAT_ACCIDENTAL)
        return i;
    return -1;
  }

  // Each question note clicked on its line or space; the note at `asSharp`
  // is clicked a step lower and raised (A sharp for B flat).
  void clickAnswer(int asSharp) {
    const NoteSequence& notes = running().noteSequence;
    for (int i = 0; i < notes.questionCount; ++i) {
      NoteEvent asked = notes.questionNotes[size_t(i)];
      if (i == asSharp) asked.pitch = 69;
      const Point head = notePosition(running().mainView.layout(), asked, TrebleClef);
      program::click(head.x, head.y);
      ASSERT_EQ(notes.userCount(), i + 1);
      // An accidental earlier in the bar holds on its line: set the note as asked.
      const int32_t want = i == asSharp ? 1 : alterationOfBits(asked.accidentals);
      for (int step = 0; step < 2 && alterationOfBits(notes.userNotes[size_t(i)].accidentals) < want; ++step)
        program::command(CMD_MENU_RAISE_NOTE);
      for (int step = 0; step < 2 && alterationOfBits(notes.userNotes[size_t(i)].accidentals) > want; ++step)
        program::command(CMD_MENU_LOWER_NOTE);
    }
  }

  const Rect band() const {
    const ViewLayout& l = running().mainView.layout();
    return {l.staffLeft, l.staffBottom, l.staffRight, l.statusTop};
  }
  int inkInBand() const {
    int ink = 0;
    const Rect b = band();
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) ink += running().mainView.backBuffer().at(x, y) != BACKGROUND_COLOUR;
    return ink;
  }
  static std::string staffDescription() {
    for (const platform::ViewPart& part : running().mainView.describeParts())
      if (part.role == platform::ViewPartRole::Staff) return part.description;
    return {};
  }
  bool bandInvalidated() const {
    for (const Rect& r : program::log().invalidated)
      if (r == band()) return true;
    return false;
  }
};

TEST_F(SpellingReasonFlow, BFlatClickedIsRightAndASharpIsWrongWithTheReasonShown) {
  playQuestionWithBFlat();
  clickAnswer(-1);
  ASSERT_EQ(running().noteSequence.userNotes[size_t(bFlatAt())].accidentals, FLAT_ACCIDENTAL)
      << "the B line under F major's signature writes B flat";
  program::command(CMD_CHECK);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  ASSERT_TRUE(tickWhile(Phase::Good));

  playQuestionToInput();
  if (bFlatAt() < 0) {
    program::command(CMD_STOP);
    playQuestionWithBFlat();
  }
  const int at = bFlatAt();
  clickAnswer(at);
  program::log().textPictures.clear();
  program::command(CMD_CHECK);
  ASSERT_EQ(running().appState.phase(), Phase::Bad) << "A sharp sounds as B flat, but F major writes B flat";
  const std::string expected = std::to_string(at + 1) + "つ目の音はヘ長調の音階の音なので B♭4 と書きます。A♯4 ではありません。";
  EXPECT_EQ(running().mainView.shownSpellingReason(), expected);
  EXPECT_EQ(program::log().textPictures, std::vector<std::string>{expected});
  EXPECT_TRUE(bandInvalidated());
  EXPECT_GT(inkInBand(), 0);
  EXPECT_TRUE(staffDescription().ends_with(" " + expected)) << "read with the staff: " << staffDescription();

  // The next question takes the answer and its reason away.
  program::log().invalidated.clear();
  ASSERT_TRUE(tickWhile(Phase::Bad));
  ASSERT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().mainView.shownSpellingReason(), "");
  EXPECT_TRUE(bandInvalidated());
  EXPECT_EQ(inkInBand(), 0);
}

TEST_F(SpellingReasonFlow, AWrongSoundLeavesTheBandAsItWas) {
  playQuestionToInput();
  writeAnswer(false);
  program::log().invalidated.clear();
  program::command(CMD_CHECK);
  ASSERT_EQ(running().appState.phase(), Phase::Bad);
  ASSERT_TRUE(running().mainView.answerIsShown());
  EXPECT_EQ(running().mainView.shownSpellingReason(), "");
  EXPECT_TRUE(program::log().textPictures.empty());
  EXPECT_FALSE(bandInvalidated());
  EXPECT_EQ(inkInBand(), 0);
}

}  // namespace
