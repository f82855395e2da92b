// Note names on the white keys: the name each key carries in both styles,
// where it stands, and that it survives every way the keys are redrawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/unit/view/view_test_support.h"

namespace {

using namespace viewtest;

constexpr int KEYBOARD_LEFT = 20, KEYBOARD_TOP = 316, KEYBOARD_BOTTOM = 446;
constexpr int NAME_TOP = KEYBOARD_BOTTOM - 16;
constexpr int CELL_W = 17, CELL_H = 11;

// The strip's cells in order, as IDB_KEY_NAMES lays them out.
const std::vector<std::string> STRIP = {"C",  "D",  "E",  "F",  "G", "A",  "B",    "C2", "C3", "C4",
                                        "C5", "C6", "C7", "ド", "レ", "ミ", "ファ", "ソ", "ラ", "シ"};

int cellOf(const std::string& name) {
  for (size_t i = 0; i < STRIP.size(); ++i)
    if (STRIP[i] == name) return int(i);
  return -1;
}

// What a key reads in each style, written out as a learner would say it.
std::string expectedName(int32_t style, int key) {
  const char* letters[] = {"C", "D", "E", "F", "G", "A", "B"};
  const char* solfege[] = {"ド", "レ", "ミ", "ファ", "ソ", "ラ", "シ"};
  if (style == SolfegeNames) return solfege[key % 7];
  if (key % 7 == 0) return "C" + std::to_string(2 + key / 7);
  return letters[key % 7];
}

// Whether the name cell `name` is ANDed onto `under` at white key `key`,
// sunk by `drop` rows: ink pixels black, the others as the key shows them.
testing::AssertionResult nameShown(const Image& buffer, const Image& under, int key, const std::string& name, int drop) {
  const Image& strip = bitmap("IDB_KEY_NAMES");
  const int cell = cellOf(name);
  const int left = KEYBOARD_LEFT + 20 * key + 1, top = NAME_TOP + drop;
  int ink = 0;
  for (int j = 0; j < CELL_H; ++j)
    for (int i = 0; i < CELL_W; ++i) {
      const Pixel glyph = strip.at(cell * CELL_W + i, j);
      ink += glyph == BLACK ? 1 : 0;
      const Pixel expected = glyph & under.at(left - KEYBOARD_LEFT + i, top - KEYBOARD_TOP + j);
      if (buffer.at(left + i, top + j) != expected)
        return testing::AssertionFailure() << name << " at key " << key << ": pixel (" << left + i << ", " << top + j
                                           << ") is " << std::hex << buffer.at(left + i, top + j);
    }
  if (ink < 8) return testing::AssertionFailure() << "the cell of " << name << " holds no name";
  return testing::AssertionSuccess();
}

class KeyNames : public ::testing::Test {
 protected:
  void SetUp() override { program::start(); }
  const Image& buffer() const { return running().mainView.backBuffer(); }
};

TEST_F(KeyNames, EveryWhiteKeyCarriesItsNameInBothStyles) {
  for (int32_t style : {LetterNames, SolfegeNames}) {
    ASSERT_TRUE(running().mainView.setNoteNames(style));
    for (int key = 0; key < 36; ++key) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(nameShown(buffer(), bitmap("IDB_KEYBOARD"), key, expectedName(style, key), 0));
    }
  }
}

TEST_F(KeyNames, MiddleCIsMarkedInTheSolfegeStyleOnly) {
  const int markRow = NAME_TOP + CELL_H;
  const int middleC = KEYBOARD_LEFT + 20 * 14;
  auto inkOnRow = [&](int keyLeft) {
    int ink = 0;
    for (int x = keyLeft + 1; x < keyLeft + 18; ++x) ink += buffer().at(x, markRow) == BLACK ? 1 : 0;
    return ink;
  };
  running().mainView.setNoteNames(SolfegeNames);
  EXPECT_GT(inkOnRow(middleC), 4);
  EXPECT_EQ(inkOnRow(middleC + 20 * 7), 0);  // C5 has no mark
  running().mainView.setNoteNames(LetterNames);
  EXPECT_EQ(inkOnRow(middleC), 0);  // "C4" itself says it
}

TEST_F(KeyNames, NamesStayThroughEveryRedrawOfTheKeys) {
  running().mainView.setNoteNames(LetterNames);
  const Image& released = bitmap("IDB_KEYBOARD");
  const Image& whitePressed = bitmap("IDB_KEYBOARD_W");

  // A pressed white key: its name sinks with it.
  running().mainView.showKey(62, true);  // D4, key 15
  EXPECT_TRUE(nameShown(buffer(), whitePressed, 15, "D", 1));
  running().mainView.showKey(62, false);
  EXPECT_TRUE(nameShown(buffer(), released, 15, "D", 0));

  // A black key's strip covers parts of both neighbours' names.
  running().mainView.showKey(61, true);
  EXPECT_TRUE(nameShown(buffer(), released, 14, "C4", 0));
  EXPECT_TRUE(nameShown(buffer(), released, 15, "D", 0));
  running().mainView.showKey(61, false);
  EXPECT_TRUE(nameShown(buffer(), released, 14, "C4", 0));

  // Stop and every other reset of the keyboard.
  running().mainView.showKey(96, true);
  running().mainView.resetKeyboard();
  EXPECT_TRUE(nameShown(buffer(), released, 35, "C7", 0));
  EXPECT_TRUE(nameShown(buffer(), released, 0, "C2", 0));
}

TEST_F(KeyNames, NamesStayWhilePlaybackLightsTheKeys) {
  running().mainView.setNoteNames(SolfegeNames);
  ASSERT_TRUE(running().noteSequence.addNote({0, 16, 64, 0}));  // E4, key 16
  ASSERT_TRUE(running().noteSequence.addNote({16, 16, 66, 0}));  // F#4, between F and G
  program::command(CMD_PLAY);
  program::tick();
  EXPECT_TRUE(nameShown(buffer(), bitmap("IDB_KEYBOARD_W"), 16, "ミ", 1));
  program::tick();
  program::tick();
  EXPECT_TRUE(nameShown(buffer(), bitmap("IDB_KEYBOARD"), 17, "ファ", 0));
  EXPECT_TRUE(nameShown(buffer(), bitmap("IDB_KEYBOARD"), 18, "ソ", 0));
  program::command(CMD_STOP);
  EXPECT_TRUE(nameShown(buffer(), bitmap("IDB_KEYBOARD"), 16, "ミ", 0));
}

TEST_F(KeyNames, WithoutNamesTheKeyboardIsTheBitmapPixelForPixel) {
  EXPECT_TRUE(sameBlock(buffer(), KEYBOARD_LEFT, KEYBOARD_TOP, bitmap("IDB_KEYBOARD"), 0, 0, 720, 130));
  running().mainView.setNoteNames(SolfegeNames);
  running().mainView.setNoteNames(NoNames);
  EXPECT_TRUE(sameBlock(buffer(), KEYBOARD_LEFT, KEYBOARD_TOP, bitmap("IDB_KEYBOARD"), 0, 0, 720, 130));
  running().mainView.showKey(60, true);
  EXPECT_TRUE(sameBlock(buffer(), KEYBOARD_LEFT + 280, KEYBOARD_TOP, bitmap("IDB_KEYBOARD_W"), 280, 0, 20, 130));
}

TEST_F(KeyNames, TheStripIsTwoColourInkWithADigitForEveryCellAfterTheNames) {
  const Image& strip = bitmap("IDB_KEY_NAMES");
  ASSERT_EQ(strip.width, 20 * CELL_W + 10 * 6);
  ASSERT_EQ(strip.height, CELL_H);
  for (Pixel p : strip.pixels) ASSERT_TRUE(p == BLACK || p == WHITE) << std::hex << p;
  // Every name and digit has ink, and none spills into the next cell's edge.
  for (int d = 0; d < 10; ++d) {
    int ink = 0;
    for (int y = 0; y < CELL_H; ++y) {
      for (int x = 0; x < 5; ++x) ink += strip.at(20 * CELL_W + 6 * d + x, y) == BLACK ? 1 : 0;
      EXPECT_EQ(strip.at(20 * CELL_W + 6 * d + 5, y), WHITE) << "digit " << d;
    }
    EXPECT_GT(ink, 8) << "digit " << d;
  }
}

TEST_F(KeyNames, AnUnknownStyleIsRefused) {
  running().mainView.setNoteNames(LetterNames);
  for (int32_t bad : {-1, 3, 1000}) {
    EXPECT_FALSE(running().mainView.setNoteNames(bad));
    EXPECT_EQ(running().mainView.noteNames(), LetterNames);
  }
}

}  // namespace
