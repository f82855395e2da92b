// The roller's two looks, the volume slider's track and its knob.
#include <gtest/gtest.h>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

// Checks the pixels of the roller buttons, volume track and knob bitmaps against coordinates
// computed or listed in the tests. The roller tests build on each other: the upper button's
// outline and inner line are pinned down first, then the lower button is compared with it by
// reflection, and the pressed look with the resting one by colour. The track and knob tests stand
// alone. Columns and rows count from 0 at the top left.
struct RollerLook {
  const char* name;
  Pixel body;
};

const RollerLook ROLLER_LOOKS[] = {{"IDB_ROLL1", YELLOW}, {"IDB_ROLL2", LIME}};

TEST(Roller, UpButtonShapedLikeAHouse) {
  for (const RollerLook& look : ROLLER_LOOKS) {
    SCOPED_TRACE(look.name);
    const Image& roller = load(look.name);
    for (int y = 0; y <= 17; ++y) {
      // The roof widens by a column on each side per row: row 3 runs from column 6 to 13, and from
      // row 9 the walls stand at 0 and 19.
      const int left = y < 9 ? 9 - y : 0, right = 19 - left;
      for (int x = 0; x < 20; ++x) {
        const bool outline = x == left || x == right || y == 0 || y == 17;
        const Pixel p = roller.at(x, y);
        if (x < left || x > right) {
          ASSERT_EQ(p, WHITE) << x << ", " << y;
        } else if (outline) {
          ASSERT_EQ(p, BLACK) << x << ", " << y;
        } else {
          // Either colour passes here; the next test settles which pixels are the inner line.
          ASSERT_TRUE(p == look.body || p == MAROON) << x << ", " << y;
        }
      }
    }
    for (int y : {18, 19})
      for (int x = 0; x < 20; ++x) EXPECT_EQ(roller.at(x, y), WHITE) << "background at " << x << ", " << y;
  }
}

TEST(Roller, InnerLineKeepsTwoBodyPixelsToSlantsAndOneToSides) {
  struct Case {
    int y, outline, innerLine;  // left columns
  };
  // On the slant the line lies three columns inside the outline (row 3: 6, body at 7 and 8, line
  // at 9), on the walls only two.
  const Case cases[] = {{3, 6, 9}, {5, 4, 7}, {8, 1, 4}, {10, 0, 2}, {14, 0, 2}};
  for (const RollerLook& look : ROLLER_LOOKS) {
    SCOPED_TRACE(look.name);
    const Image& roller = load(look.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.y);
      for (int x = c.outline + 1; x < c.innerLine; ++x) EXPECT_EQ(roller.at(x, c.y), look.body) << x;
      EXPECT_EQ(roller.at(c.innerLine, c.y), MAROON);
      EXPECT_EQ(roller.at(19 - c.innerLine, c.y), MAROON);
    }
    // The straight closing lines, and the point's top inside the line.
    for (int x = 2; x <= 17; ++x) {
      // Row 22 is row 15 mirrored, 37 - 15, so it closes the lower button's line.
      EXPECT_EQ(roller.at(x, 15), MAROON) << x;
      EXPECT_EQ(roller.at(x, 22), MAROON) << x;
      EXPECT_EQ(roller.at(x, 16), look.body) << x;
    }
    // The two inner slants meet at row 3, columns 9 and 10, leaving body colour above and below.
    EXPECT_EQ(roller.at(9, 2), look.body);
    EXPECT_EQ(roller.at(9, 3), MAROON);
    EXPECT_EQ(roller.at(9, 4), look.body) << "inside the line the body goes on";
    EXPECT_EQ(roller.at(3, 12), look.body);
  }
}

TEST(Roller, DownButtonMirrorsTheUpButton) {
  for (const RollerLook& look : ROLLER_LOOKS) {
    SCOPED_TRACE(look.name);
    const Image& roller = load(look.name);
    for (int y = 0; y <= 17; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(roller.at(x, 37 - y), roller.at(x, y)) << x << ", " << y;
  }
}

// Pixels are compared by index, so both bitmaps must have the same size.
TEST(Roller, PressedLookDiffersOnlyInTheBody) {
  const Image& rest = load("IDB_ROLL1");
  const Image& pressed = load("IDB_ROLL2");
  for (size_t i = 0; i < rest.pixels.size(); ++i)
    EXPECT_EQ(pressed.pixels[i], rest.pixels[i] == YELLOW ? LIME : rest.pixels[i]) << i;
}

TEST(VolumeTrack, PanelEdgesAndGroove) {
  const Image& track = load("IDB_VOLUME");
  for (int x = 0; x < 20; ++x) EXPECT_EQ(track.at(x, 0), GREY) << x;
  for (int y = 0; y < 130; ++y) EXPECT_EQ(track.at(0, y), GREY) << y;
  for (int y = 13; y <= 115; ++y) {
    EXPECT_EQ(track.at(8, y), MAROON) << y;
    EXPECT_EQ(track.at(9, y), BLACK) << y;
    EXPECT_EQ(track.at(10, y), BLACK) << y;
    EXPECT_EQ(track.at(11, y), MAROON) << y;
  }
  // Rows 12 and 116 lie just past the groove's ends; row 129 shows that the panel has no grey
  // bottom edge.
  for (int y : {12, 116, 129}) EXPECT_EQ(track.at(9, y), SILVER) << y;
}

TEST(VolumeTrack, TicksEveryTenRowsNavyAt100And50And0) {
  const Image& track = load("IDB_VOLUME");
  for (int y = 1; y < 130; ++y) {
    SCOPED_TRACE(y);
    // Eleven ticks, one row per unit of volume: row 14 is 100, row 64 is 50 and row 114 is 0.
    const bool tick = y >= 14 && y <= 114 && (y - 14) % 10 == 0;
    const Pixel colour = !tick ? SILVER : (y == 14 || y == 64 || y == 114) ? NAVY : GREY;
    // Columns 8 to 11 are left out because the groove runs there.
    for (int x : {2, 3, 4, 5, 6, 13, 14, 15, 16, 17}) ASSERT_EQ(track.at(x, y), colour) << x;
    for (int x : {1, 7, 12, 19}) ASSERT_EQ(track.at(x, y), SILVER) << x;
    ASSERT_EQ(track.at(18, y), y == 14 ? NAVY : SILVER) << "only the top tick reaches column 18";
  }
}

TEST(VolumeKnob, RaisedButtonWithPointerBar) {
  const Image& knob = load("IDB_KNOB");
  // White stops at column 10 and, below, at row 8, since the grey right and bottom edges own the
  // shared corners.
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(knob.at(x, 0), WHITE) << x;
  for (int y = 0; y <= 8; ++y) EXPECT_EQ(knob.at(0, y), WHITE) << y;
  for (int x = 0; x < 12; ++x) EXPECT_EQ(knob.at(x, 9), GREY) << x;
  for (int y = 0; y < 10; ++y) EXPECT_EQ(knob.at(11, y), GREY) << y;
  for (int y = 1; y <= 8; ++y)
    for (int x = 1; x <= 10; ++x) EXPECT_EQ(knob.at(x, y), y == 4 || y == 5 ? NAVY : SILVER) << x << ", " << y;
}

}  // namespace
}  // namespace bitmaps
