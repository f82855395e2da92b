// The bass clef names the staff's F line with its ball and its two dots, and
// the grand staff's brace spans the system with its point at the middle.
#include <gtest/gtest.h>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

bool black(Pixel p) { return p == BLACK; }

TEST(BassClef, ItsBallSitsOnTheFLineAndItsDotsInTheSpacesBesideIt) {
  const Image& clef = load("IDB_CLEF_F");
  ASSERT_EQ(clef.width, 30);
  ASSERT_EQ(clef.height, 120);
  EXPECT_EQ(coloursOf(clef), (std::set<Pixel>{BLACK, WHITE}));
  // From above the top line (row 30) down into the fourth space, no further.
  const Box box = boundingBox(clef, 0, 0, 29, 119, black);
  EXPECT_GE(box.top, 25);
  EXPECT_LE(box.top, 29);
  EXPECT_GE(box.bottom, 62);
  EXPECT_LE(box.bottom, 69);
  // The ball: the leftmost ink over the tail's end, centred on the F line (row 40).
  const Box ball = boundingBox(clef, 0, 0, 4, 55, black);
  EXPECT_LE(std::abs((ball.top + ball.bottom) / 2 - 40), 1) << ball;
  // The dots stand apart right of the body, one above the F line, one below.
  const Box upper = boundingBox(clef, 25, 31, 29, 39, black);
  const Box lower = boundingBox(clef, 25, 41, 29, 49, black);
  EXPECT_GE(upper.right, 0);
  EXPECT_GE(lower.right, 0);
  EXPECT_EQ(boundingBox(clef, 25, 39, 29, 41, black).right, -1) << "the dots leave the F line clear";
  int gapColumns = 0;
  for (int x = 22; x < 28; ++x) gapColumns += boundingBox(clef, x, 33, x, 38, black).right < 0;
  EXPECT_GT(gapColumns, 0) << "a white column between the body and the upper dot";
}

TEST(Brace, SpansTheSystemWithItsPointAtTheMiddle) {
  const Image& brace = load("IDB_BRACE");
  ASSERT_EQ(brace.width, 8);
  ASSERT_EQ(brace.height, 121);  // the treble staff's top line to the bass staff's bottom line
  EXPECT_EQ(coloursOf(brace), (std::set<Pixel>{BLACK, WHITE}));
  for (int y = 0; y < brace.height; ++y)
    EXPECT_GE(boundingBox(brace, 0, y, 7, y, black).right, 0) << "the brace is unbroken at row " << y;
  // The point reaches the left edge at the middle only; the ends turn right.
  EXPECT_EQ(boundingBox(brace, 0, 59, 7, 61, black).left, 0);
  EXPECT_EQ(brace.at(0, 20), WHITE);
  EXPECT_EQ(brace.at(0, 100), WHITE);
  EXPECT_GE(boundingBox(brace, 0, 0, 7, 2, black).left, 4);
  EXPECT_GE(boundingBox(brace, 0, 118, 7, 120, black).left, 4);
}

}  // namespace
}  // namespace bitmaps
