// The solfege names in Latin letters (Do Re Mi Fa Sol La Si): which cell each
// key takes, that every white key shows its name inside its own white part,
// and that the katakana names come back exactly when the script goes back.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program.h"
#include "tests/unit/view/view_test_support.h"

namespace {

using namespace viewtest;

constexpr int KEYBOARD_LEFT = 20, KEYBOARD_TOP = 316, KEYBOARD_BOTTOM = 446;
constexpr int NAME_TOP = KEYBOARD_BOTTOM - 16;
constexpr int CELL_W = 17, CELL_H = 11, KEY_W = 20;
constexpr int MIDDLE_C = 14;
const char* const LATIN[] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};

TEST(LatinSolfegeCells, EachKeyTakesItsCellFromItsStrip) {
  struct Case {
    int32_t style;
    SolfegeScript script;
    int key;
    std::string strip;
    int cell;
  };
  const Case cases[] = {
      {SolfegeNames, SolfegeScript::Latin, 0, "IDB_KEY_NAMES_LATIN", 0},    // C2: Do
      {SolfegeNames, SolfegeScript::Latin, 4, "IDB_KEY_NAMES_LATIN", 4},    // G2: Sol
      {SolfegeNames, SolfegeScript::Latin, 13, "IDB_KEY_NAMES_LATIN", 6},   // B3: Si
      {SolfegeNames, SolfegeScript::Latin, 14, "IDB_KEY_NAMES_LATIN", 0},   // C4: Do
      {SolfegeNames, SolfegeScript::Latin, 35, "IDB_KEY_NAMES_LATIN", 0},   // C7: Do
      {SolfegeNames, SolfegeScript::Katakana, 4, "IDB_KEY_NAMES", 17},      // ソ, as always
      {LetterNames, SolfegeScript::Latin, 14, "IDB_KEY_NAMES", 9},          // C4 in letters either way
      {LetterNames, SolfegeScript::Latin, 15, "IDB_KEY_NAMES", 1},          // D
      {NoNames, SolfegeScript::Latin, 14, "IDB_KEY_NAMES", -1},
      {SolfegeNames, SolfegeScript::Latin, 36, "IDB_KEY_NAMES_LATIN", -1},  // past C7
      {SolfegeNames, SolfegeScript::Latin, -1, "IDB_KEY_NAMES_LATIN", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", key " << c.key);
    EXPECT_EQ(keyNameCell(c.style, c.key, c.script), c.cell);
    EXPECT_EQ(keyNameStrip(c.style, c.script), c.strip);
  }
  // Without a script the katakana cells, as before there was a choice.
  for (int key = 0; key < 36; ++key) EXPECT_EQ(keyNameCell(SolfegeNames, key), 13 + key % 7);
}

// The ink columns of a cell of a strip: first and last, -1 when empty.
std::pair<int, int> inkColumns(const Image& strip, int cell) {
  int first = -1, last = -1;
  for (int x = 0; x < CELL_W; ++x)
    for (int y = 0; y < CELL_H; ++y)
      if (strip.at(cell * CELL_W + x, y) == BLACK) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

TEST(LatinSolfegeCells, TheStripHoldsSevenTwoColourNamesClearOfTheirCellsEdges) {
  const Image& strip = bitmap("IDB_KEY_NAMES_LATIN");
  ASSERT_EQ(strip.width, 7 * CELL_W);
  ASSERT_EQ(strip.height, CELL_H);
  for (Pixel p : strip.pixels) ASSERT_TRUE(p == BLACK || p == WHITE) << std::hex << p;
  for (int cell = 0; cell < 7; ++cell) {
    SCOPED_TRACE(LATIN[cell]);
    const auto [first, last] = inkColumns(strip, cell);
    ASSERT_GE(first, 0) << "no ink";
    // A blank column on each side keeps neighbouring names apart.
    EXPECT_GE(first, 1);
    EXPECT_LE(last, CELL_W - 2);
    // Centred as the other names are: the two margins differ by one at most.
    EXPECT_LE(std::abs(first - (CELL_W - 1 - last)), 1);
    for (int other = 0; other < cell; ++other) {
      bool same = true;
      for (int y = 0; y < CELL_H && same; ++y)
        for (int x = 0; x < CELL_W && same; ++x)
          same = strip.at(cell * CELL_W + x, y) == strip.at(other * CELL_W + x, y);
      EXPECT_FALSE(same) << "the same picture as " << LATIN[other];
    }
  }
  // "Sol", the one name of three letters, is the widest.
  for (int cell = 0; cell < 7; ++cell) {
    const auto [first, last] = inkColumns(strip, cell);
    const auto [solFirst, solLast] = inkColumns(strip, 4);
    EXPECT_LE(last - first, solLast - solFirst) << LATIN[cell];
  }
}

class LatinSolfegeNames : public ::testing::Test {
 protected:
  void SetUp() override { program::start(); }
  const Image& buffer() const { return running().mainView.backBuffer(); }
};

// Every ink pixel of key `key`'s name is black on screen and lands on that
// key's white: white on the bare keyboard, with nothing but white between it
// and the key's middle on its row (no separator, no black key crossed).
testing::AssertionResult nameFitsItsKey(const Image& shown, int key) {
  const Image& strip = bitmap("IDB_KEY_NAMES_LATIN");
  const Image& bare = bitmap("IDB_KEYBOARD");
  const int keyLeft = KEYBOARD_LEFT + KEY_W * key;
  const int middle = keyLeft + KEY_W / 2;
  for (int j = 0; j < CELL_H; ++j)
    for (int i = 0; i < CELL_W; ++i) {
      if (strip.at((key % 7) * CELL_W + i, j) != BLACK) continue;
      const int x = keyLeft + 1 + i, y = NAME_TOP + j;
      if (shown.at(x, y) != BLACK) return testing::AssertionFailure() << "(" << x << ", " << y << ") is not inked";
      for (int between = std::min(x, middle); between <= std::max(x, middle); ++between)
        if (bare.at(between - KEYBOARD_LEFT, y - KEYBOARD_TOP) != WHITE)
          return testing::AssertionFailure() << LATIN[key % 7] << " at (" << x << ", " << y
                                             << ") reaches past key " << key << "'s white";
    }
  return testing::AssertionSuccess();
}

TEST_F(LatinSolfegeNames, EveryWhiteKeyShowsItsNameWithinItsKey) {
  const Image& strip = bitmap("IDB_KEY_NAMES_LATIN");
  const Image& bare = bitmap("IDB_KEYBOARD");
  // The script chosen before and after the names are shown comes to the same.
  for (bool scriptFirst : {true, false}) {
    SCOPED_TRACE(scriptFirst ? "script first" : "names first");
    program::start();
    if (scriptFirst) running().mainView.setSolfegeScript(SolfegeScript::Latin);
    ASSERT_TRUE(running().mainView.setNoteNames(SolfegeNames));
    if (!scriptFirst) running().mainView.setSolfegeScript(SolfegeScript::Latin);
    for (int key = 0; key < 36; ++key) {
      SCOPED_TRACE(key);
      const int left = KEYBOARD_LEFT + KEY_W * key + 1;
      for (int j = 0; j < CELL_H; ++j)
        for (int i = 0; i < CELL_W; ++i) {
          const Pixel expected =
              strip.at((key % 7) * CELL_W + i, j) & bare.at(left - KEYBOARD_LEFT + i, NAME_TOP - KEYBOARD_TOP + j);
          ASSERT_EQ(buffer().at(left + i, NAME_TOP + j), expected)
              << LATIN[key % 7] << " at (" << left + i << ", " << NAME_TOP + j << ")";
        }
      EXPECT_TRUE(nameFitsItsKey(buffer(), key));
    }
  }
}

TEST_F(LatinSolfegeNames, MiddleCKeepsItsMarkUnderDo) {
  running().mainView.setSolfegeScript(SolfegeScript::Latin);
  running().mainView.setNoteNames(SolfegeNames);
  const int markRow = NAME_TOP + CELL_H;
  auto inkOnRow = [&](int key) {
    int ink = 0;
    for (int x = KEYBOARD_LEFT + KEY_W * key + 1; x < KEYBOARD_LEFT + KEY_W * key + 18; ++x)
      ink += buffer().at(x, markRow) == BLACK ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkOnRow(MIDDLE_C), 4);
  EXPECT_EQ(inkOnRow(MIDDLE_C + 7), 0);
}

TEST_F(LatinSolfegeNames, TheScriptTouchesOnlyTheSolfegeStyle) {
  for (int32_t style : {NoNames, LetterNames, SolfegeNames}) {
    SCOPED_TRACE(style);
    program::start();
    running().mainView.setNoteNames(style);
    const Image katakana = buffer();
    running().mainView.setSolfegeScript(SolfegeScript::Latin);
    if (style == SolfegeNames)
      EXPECT_NE(buffer().pixels, katakana.pixels);
    else
      EXPECT_EQ(buffer().pixels, katakana.pixels);
    // And back: the katakana names pixel for pixel, as before any choice.
    running().mainView.setSolfegeScript(SolfegeScript::Katakana);
    EXPECT_EQ(buffer().pixels, katakana.pixels);
  }
}

TEST_F(LatinSolfegeNames, APressedKeysNameSinksWithIt) {
  running().mainView.setSolfegeScript(SolfegeScript::Latin);
  running().mainView.setNoteNames(SolfegeNames);
  const Image& strip = bitmap("IDB_KEY_NAMES_LATIN");
  const Image& pressed = bitmap("IDB_KEYBOARD_W");
  running().mainView.showKey(67, true);  // G4, key 18: Sol
  const int left = KEYBOARD_LEFT + KEY_W * 18 + 1, top = NAME_TOP + 1;
  for (int j = 0; j < CELL_H; ++j)
    for (int i = 0; i < CELL_W; ++i)
      ASSERT_EQ(buffer().at(left + i, top + j),
                strip.at(4 * CELL_W + i, j) & pressed.at(left - KEYBOARD_LEFT + i, top - KEYBOARD_TOP + j))
          << "(" << i << ", " << j << ")";
}

}  // namespace
