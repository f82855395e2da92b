// The three keyboard bitmaps: released, black keys pressed, white keys pressed.
// A key highlight copies a whole strip from one of them, so outside the keys
// each shows pressed they must match the released keyboard pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

constexpr int BLACK_KEY_OFFSETS[] = {13, 33, 73, 93, 113};

std::vector<int> blackKeyLefts() {
  std::vector<int> lefts;
  for (int octave = 0; octave < 5; ++octave)
    for (int offset : BLACK_KEY_OFFSETS) lefts.push_back(140 * octave + offset);
  return lefts;
}

// Inside a black key's outline: rows 2..81 over its 13 columns, row 82 narrower.
bool inBlackKey(int x, int y) {
  for (int left : blackKeyLefts()) {
    if (y >= 2 && y <= 81 && x >= left && x <= left + 12) return true;
    if (y == 82 && x >= left + 1 && x <= left + 11) return true;
  }
  return false;
}

bool inBlackKeyStrip(int x, int y) {
  for (int left : blackKeyLefts())
    if (y >= 2 && y <= 82 && x >= left && x <= left + 12) return true;
  return false;
}

bool isSeparator(int x) { return x == 0 || x % 20 == 19; }

// The outermost white columns of the white key at column x.
bool isKeyCorner(int x) {
  const int k = x / 20, inKey = x % 20;
  return inKey == 18 || (k == 0 ? inKey == 1 : inKey == 0);
}

TEST(Keyboard, NavyBandBlackFootAndSeparators) {
  const Image& keys = load("IDB_KEYBOARD");
  for (int x = 0; x < 720; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(keys.at(x, 0), NAVY);
    EXPECT_EQ(keys.at(x, 1), NAVY);
    EXPECT_EQ(keys.at(x, 128), BLACK);
    EXPECT_EQ(keys.at(x, 129), BLACK);
    if (isSeparator(x)) {
      for (int y = 2; y < 130; ++y) ASSERT_EQ(keys.at(x, y), BLACK) << y;
    }
  }
  EXPECT_EQ(keys.at(719, 60), BLACK);
}

TEST(Keyboard, BlackKeysAtTheirOctaveColumnsRows2To82) {
  const Image& keys = load("IDB_KEYBOARD");
  ASSERT_EQ(blackKeyLefts().size(), 25u);
  for (int left : blackKeyLefts()) {
    SCOPED_TRACE(left);
    for (int y = 2; y <= 81; ++y)
      for (int x = left; x <= left + 12; ++x) ASSERT_EQ(keys.at(x, y), BLACK) << x << ", " << y;
    // The last row is a pixel narrower on each side.
    EXPECT_EQ(keys.at(left, 82), WHITE);
    EXPECT_EQ(keys.at(left + 12, 82), WHITE);
    for (int x = left + 1; x <= left + 11; ++x) EXPECT_EQ(keys.at(x, 82), BLACK) << x;
    EXPECT_EQ(keys.at(left - 1, 40), WHITE);
    EXPECT_EQ(keys.at(left + 13, 40), WHITE);
  }
}

TEST(Keyboard, WhiteKeysWhiteWithBottomCornersCut) {
  const Image& keys = load("IDB_KEYBOARD");
  for (int y = 2; y <= 126; ++y)
    for (int x = 0; x < 720; ++x)
      if (!isSeparator(x) && !inBlackKey(x, y)) {
        ASSERT_EQ(keys.at(x, y), WHITE) << x << ", " << y;
      }
  // C7, the last key, has no black key beside it.
  for (int x = 700; x <= 718; ++x) EXPECT_EQ(keys.at(x, 40), WHITE) << x;
  for (int x = 0; x < 720; ++x)
    EXPECT_EQ(keys.at(x, 127), isSeparator(x) || isKeyCorner(x) ? BLACK : WHITE) << x;
}

TEST(Keyboard, BlackKeysPressedChangeOnlyTheBlackKeys) {
  const Image& released = load("IDB_KEYBOARD");
  const Image& pressed = load("IDB_KEYBOARD_B");
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 720; ++x)
      if (pressed.at(x, y) != released.at(x, y)) {
        ASSERT_TRUE(inBlackKey(x, y)) << "changed outside the black keys at " << x << ", " << y;
        ASSERT_EQ(released.at(x, y), BLACK);
      }
}

TEST(Keyboard, PressedBlackKeyHasASilverRimRoundItsSidesAndEnd) {
  const Image& pressed = load("IDB_KEYBOARD_B");
  for (int left : blackKeyLefts()) {
    SCOPED_TRACE(left);
    const int right = left + 12;
    for (int y = 2; y <= 80; ++y) {
      EXPECT_EQ(pressed.at(left, y), SILVER) << y;
      EXPECT_EQ(pressed.at(right, y), SILVER) << y;
      for (int x = left + (y == 80 ? 2 : 1); x <= right - (y == 80 ? 2 : 1); ++x)
        ASSERT_EQ(pressed.at(x, y), BLACK) << x << ", " << y;
    }
    EXPECT_EQ(pressed.at(left + 1, 80), SILVER);
    EXPECT_EQ(pressed.at(right - 1, 80), SILVER);
    for (int x = left; x <= right; ++x) EXPECT_EQ(pressed.at(x, 81), SILVER) << x;
    for (int x = left + 1; x <= right - 1; ++x) EXPECT_EQ(pressed.at(x, 82), SILVER) << x;
    EXPECT_EQ(pressed.at(left, 82), WHITE);
  }
}

TEST(Keyboard, WhiteKeysPressedKeepTheBlackKeysSeparatorsAndBand) {
  const Image& released = load("IDB_KEYBOARD");
  const Image& pressed = load("IDB_KEYBOARD_W");
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 720; ++x)
      if (y < 2 || y == 129 || isSeparator(x) || (inBlackKeyStrip(x, y) && released.at(x, y) == BLACK)) {
        ASSERT_EQ(pressed.at(x, y), released.at(x, y)) << x << ", " << y;
      }
}

TEST(Keyboard, PressedWhiteKeyReachesRow128WithAGreyInnerOutline) {
  const Image& pressed = load("IDB_KEYBOARD_W");
  for (int k = 0; k < 36; ++k) {
    SCOPED_TRACE(k);
    const int left = k == 0 ? 1 : 20 * k, right = 20 * k + 18;
    // One row deeper: row 128 white inside the key, only row 129 black.
    for (int x = left + 1; x <= right - 1; ++x) EXPECT_EQ(pressed.at(x, 128), WHITE) << x;
    EXPECT_EQ(pressed.at(left, 128), BLACK);
    EXPECT_EQ(pressed.at(right, 128), BLACK);
    // Grey just inside the separators below the black keys, white within.
    for (int y = 84; y <= 127; ++y) {
      EXPECT_EQ(pressed.at(left, y), GREY) << y;
      EXPECT_EQ(pressed.at(right, y), GREY) << y;
      for (int x = left + 1; x <= right - 1; ++x) ASSERT_EQ(pressed.at(x, y), WHITE) << x << ", " << y;
    }
  }
  // Under a black key's lower end: C sharp at columns 13..25 covers C's
  // columns 13..18 and D's 20..25.
  for (int x : {14, 15, 16, 17, 18, 20, 21, 22, 23, 24}) EXPECT_EQ(pressed.at(x, 83), GREY) << x;
  // Beside the black keys in the upper part: C's right edge at column 12.
  EXPECT_EQ(pressed.at(12, 40), GREY);
  EXPECT_EQ(pressed.at(26, 40), GREY);
  EXPECT_EQ(pressed.at(6, 40), WHITE);
}

}  // namespace
}  // namespace bitmaps
