// The status line's dot-matrix font: 96 cells of 18 x 38, 2 x 2 dots on a
// 3-pixel grid, five dot columns, letters standing on one bottom row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

constexpr int CELL = 18;
constexpr int DOT_COLUMNS = 5;
constexpr int DOT_ROWS = 11;  // at cell y 3, 6, ..., 33

// A glyph read back as dots: dots[row][column], row r at cell y 3 + 3 r.
using Dots = std::array<std::array<bool, DOT_COLUMNS>, DOT_ROWS>;

Dots dotsOf(char code) {
  const Image& font = load("IDB_DISP_TABLE");
  const int left = (code - 0x20) * CELL;
  Dots dots{};
  for (int r = 0; r < DOT_ROWS; ++r)
    for (int c = 0; c < DOT_COLUMNS; ++c) dots[size_t(r)][size_t(c)] = font.at(left + 3 * c, 3 + 3 * r) == BLACK;
  return dots;
}

// The cell y of the highest and lowest dot of a glyph.
std::pair<int, int> dotRowSpan(char code) {
  const Dots dots = dotsOf(code);
  int top = -1, bottom = -1;
  for (int r = 0; r < DOT_ROWS; ++r)
    for (bool dot : dots[size_t(r)])
      if (dot) {
        if (top < 0) top = 3 + 3 * r;
        bottom = 3 + 3 * r;
      }
  return {top, bottom};
}

TEST(Font, EveryPixelBelongsToAWhole2By2DotOnTheGrid) {
  const Image& font = load("IDB_DISP_TABLE");
  ASSERT_EQ(font.width, 96 * CELL);
  for (int cell = 0; cell < 96; ++cell) {
    SCOPED_TRACE(cell + 0x20);
    for (int y = 0; y < 38; ++y)
      for (int x = 0; x < CELL; ++x) {
        const int gridX = x - x % 3, gridY = y - y % 3;
        const bool onGrid = x % 3 < 2 && y % 3 < 2 && x <= 13 && y >= 3 && y <= 34;
        const Pixel p = font.at(cell * CELL + x, y);
        if (!onGrid) {
          ASSERT_EQ(p, WHITE) << "off the dot grid at " << x << ", " << y;
        } else {
          ASSERT_EQ(p, font.at(cell * CELL + gridX, gridY)) << "a broken dot at " << x << ", " << y;
        }
      }
  }
}

TEST(Font, CapitalsAndDigitsStandNineDotsTallOnRows6To30) {
  std::string tall;
  for (char c = 'A'; c <= 'Z'; ++c) tall += c;
  for (char c = '0'; c <= '9'; ++c) tall += c;
  for (char c : tall) EXPECT_EQ(dotRowSpan(c), std::make_pair(6, 30)) << c;
}

TEST(Font, SmallLettersStandOnTheBottomRowWithoutDescenders) {
  struct Case {
    const char* letters;
    int top;
  };
  const Case cases[] = {
      {"bdfhijklt", 6},             // ascenders (a dot or a stem) at the capitals' height
      {"acemnorsuvwxz", 18},        // five dots tall
      {"gpqy", 15},                 // six dots tall, their tails kept above the line
  };
  std::string checked;
  for (const Case& c : cases)
    for (const char* letter = c.letters; *letter; ++letter) {
      EXPECT_EQ(dotRowSpan(*letter), std::make_pair(c.top, 30)) << *letter;
      checked += *letter;
    }
  // The rule holds for every small letter: each falls in exactly one class.
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, "abcdefghijklmnopqrstuvwxyz");
}

TEST(Font, SomeLettersReadAsThemselves) {
  const Dots t = dotsOf('T');
  for (int c = 0; c < DOT_COLUMNS; ++c) EXPECT_TRUE(t[1][size_t(c)]) << "the T's bar, column " << c;
  for (int r = 1; r <= 9; ++r) {
    EXPECT_TRUE(t[size_t(r)][2]) << "the T's stem, row " << r;
    if (r > 1) {
      EXPECT_FALSE(t[size_t(r)][0] || t[size_t(r)][1] || t[size_t(r)][3] || t[size_t(r)][4]);
    }
  }
  const Dots l = dotsOf('L');
  for (int r = 1; r <= 9; ++r) EXPECT_TRUE(l[size_t(r)][0]);
  for (int c = 0; c < DOT_COLUMNS; ++c) EXPECT_TRUE(l[9][size_t(c)]);
  const Dots dash = dotsOf('-');
  int dashDots = 0;
  for (const auto& row : dash)
    for (bool dot : row) dashDots += dot;
  EXPECT_EQ(dashDots, 5) << "one row of five dots";
}

TEST(Font, MarksThatDifferFromPlainAscii) {
  // 0x7E: an overline, one row of five dots at the capitals' top.
  EXPECT_EQ(dotRowSpan('\x7E'), std::make_pair(6, 6));
  for (int c = 0; c < DOT_COLUMNS; ++c) EXPECT_TRUE(dotsOf('\x7E')[1][size_t(c)]);
  // 0x5C: the yen sign, symmetric where a backslash is not, with a bar.
  const Dots yen = dotsOf('\x5C');
  bool bar = false;
  for (const auto& row : yen) {
    EXPECT_EQ(row[0], row[4]);
    EXPECT_EQ(row[1], row[3]);
    bar = bar || (row[0] && row[1] && row[2] && row[3] && row[4]);
  }
  EXPECT_TRUE(bar);
  // 0x60 and 0x7F: hollow rectangles.
  for (char code : {'\x60', '\x7F'}) {
    const Dots box = dotsOf(code);
    for (int r = 1; r <= 9; ++r)
      for (int c = 0; c < DOT_COLUMNS; ++c) {
        const bool edge = r == 1 || r == 9 || c == 0 || c == 4;
        EXPECT_EQ(box[size_t(r)][size_t(c)], edge) << int(code) << " at " << r << ", " << c;
      }
  }
}

TEST(Font, EveryCharacterOfTheStatusTextsHasItsOwnGlyph) {
  const char* const texts[] = {
      "KEYBOARD SOUND : ", "PIANO", "VIBRAPHN", "ORGAN", "GUN SHOT", "RECORD MODE : ", "Recording", "Play",
      "HEARING LV:12345",  " -> ",  "Ready",    "Input", "Good!!",   "Bad...!",        "Game Mode   ", "Playing",
      "Point:0123456789",
  };
  std::string characters;
  for (const char* text : texts)
    for (const char* c = text; *c; ++c)
      if (characters.find(*c) == std::string::npos) characters += *c;
  std::vector<Dots> seen;
  for (char c : characters) {
    const Dots dots = dotsOf(c);
    bool blank = true;
    for (const auto& row : dots)
      for (bool dot : row) blank = blank && !dot;
    EXPECT_EQ(blank, c == ' ') << "'" << c << "'";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NE(dots, seen[i]) << "'" << c << "' looks like '" << characters[i] << "'";
    seen.push_back(dots);
  }
}

TEST(Font, AllPrintableGlyphsDiffer) {
  for (int a = 0x20; a < 0x7F; ++a)
    for (int b = a + 1; b < 0x7F; ++b) EXPECT_NE(dotsOf(char(a)), dotsOf(char(b))) << a << " and " << b;
}

}  // namespace
}  // namespace bitmaps
