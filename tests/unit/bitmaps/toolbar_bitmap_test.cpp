// The toolbar's 18 button pictures and the program's icon.
#include <gtest/gtest.h>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

// Checks where the toolbar pictures and the icon put their colours. The toolbar is one strip of
// 30-pixel-wide images, and an image's number times the width gives its first column. The two box
// helpers measure one image, either for a single colour or for whatever differs from the silver
// face, and give positions relative to that image, so the expected boxes read the same wherever
// the image stands. Where a box is too coarse, the tests compare single pixels.
constexpr int IMAGE_WIDTH = 30;

// For image 11 the area is columns 330 to 359, rows 0 to 33. A colour that does not occur gives a
// box whose right is -1.
Box boxOf(int image, Pixel colour) {
  return boundingBox(load("IDB_TOOLBAR"), IMAGE_WIDTH * image, 0, IMAGE_WIDTH * image + 29, 33,
                     [colour](Pixel p) { return p == colour; });
}

// Takes any colour but the face, for pictures drawn in several colours and for proving an image
// blank.
Box nonFaceBox(int image) {
  return boundingBox(load("IDB_TOOLBAR"), IMAGE_WIDTH * image, 0, IMAGE_WIDTH * image + 29, 33,
                     [](Pixel p) { return p != SILVER; });
}

TEST(Toolbar, PicturesWhereTheirButtonsSayOnTheButtonFace) {
  // Boxes are left, top, right, bottom, inclusive. An image may have several rows, one for each
  // colour measured, as the eraser does.
  struct Case {
    int image;
    const char* picture;
    Pixel colour;
    Box box;
  };
  const Case cases[] = {
      {0, "New: the sheet's outline", BLACK, {7, 7, 22, 26}},
      {1, "Eraser: its outline", BLACK, {7, 7, 22, 26}},
      {1, "Eraser: the blue lower part", BLUE, {8, 14, 21, 25}},
      {2, "Undo: the blue arc and arrowhead", BLUE, {6, 12, 23, 24}},
      {3, "Whole: the hollow head", BLACK, {9, 17, 20, 25}},
      {4, "Half: head and stem", BLACK, {9, 5, 21, 26}},
      {5, "Quarter: head and stem", BLACK, {9, 5, 21, 26}},
      {7, "Play: the green triangle", LIME, {11, 7, 21, 27}},
      {8, "Stop: the black rectangle", BLACK, {9, 12, 20, 21}},
      {9, "Check: the dark red exclamation mark", MAROON, {12, 8, 17, 25}},
      {12, "Record: the red disc", RED, {5, 8, 23, 26}},
  };
  for (const Case& c : cases) EXPECT_EQ(boxOf(c.image, c.colour), c.box) << c.picture;
  EXPECT_EQ(nonFaceBox(16), (Box{6, 6, 22, 30})) << "Help: the question mark";
  EXPECT_EQ(nonFaceBox(17), (Box{8, 6, 23, 30})) << "Exit: the door";
}

TEST(Toolbar, PlayIsAFullRightPointingTriangle) {
  const Image& strip = load("IDB_TOOLBAR");
  const int left = IMAGE_WIDTH * 7;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < IMAGE_WIDTH; ++x) {
      const int column = x - 11;
      // Each column to the right loses a row at both ends: column 0 covers rows 7 to 27, column 5
      // rows 12 to 22, and column 10 row 17 alone.
      const bool inside = column >= 0 && column <= 10 && y >= 7 + column && y <= 27 - column;
      ASSERT_EQ(strip.at(left + x, y), inside ? LIME : SILVER) << x << ", " << y;
    }
}

TEST(Toolbar, StopIsASolidBlackRectangle) {
  const Image& strip = load("IDB_TOOLBAR");
  const int left = IMAGE_WIDTH * 8;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < IMAGE_WIDTH; ++x) {
      // The same limits as the box in the table, but here the inside must be solid: 12 columns by
      // 10 rows.
      const bool inside = x >= 9 && x <= 20 && y >= 12 && y <= 21;
      ASSERT_EQ(strip.at(left + x, y), inside ? BLACK : SILVER) << x << ", " << y;
    }
}

TEST(Toolbar, BlankImagesShowTheFaceOnly) {
  for (int image : {6, 10, 15}) EXPECT_EQ(nonFaceBox(image).right, -1) << image;
}

TEST(Toolbar, ModePicturesHoldTheirColours) {
  // Keyboard and Hearing: the pencil (yellow, dark red tip) on the staff at the top.
  for (int image : {11, 13}) {
    SCOPED_TRACE(image);
    const Box pencil = boxOf(image, YELLOW);
    EXPECT_GE(pencil.top, 2);
    EXPECT_LE(pencil.bottom, 12);
    const Box tip = boxOf(image, MAROON);
    EXPECT_GT(tip.left, pencil.left);
    EXPECT_GT(tip.bottom, pencil.top);
  }
  // Keyboard: the octave below, 25 pixels wide from row 17 to row 31.
  const Image& strip = load("IDB_TOOLBAR");
  // The box is relative to the area, which starts at row 17: rows 0 to 14 mean 17 to 31, and
  // columns 2 to 26 are 25 pixels.
  EXPECT_EQ(boundingBox(strip, 11 * IMAGE_WIDTH, 17, 11 * IMAGE_WIDTH + 29, 33, [](Pixel p) { return p != SILVER; }),
            (Box{2, 0, 26, 14}));
  // Game: the yellow arrow within rows 5..9.
  const Box arrow = boxOf(14, YELLOW);
  EXPECT_GE(arrow.top, 5);
  EXPECT_LE(arrow.bottom, 9);
  // Exit: bright blue leaf, dark blue doorway, grey knob.
  for (Pixel colour : {BLUE, NAVY, GREY}) EXPECT_GE(boxOf(17, colour).right, 0) << std::hex << colour;
}

TEST(Icon, KeysFromAboveWithBlackKeysFromTheRightAndADarkRedEdge) {
  const Image& icon = load("IDI_KEYBOARD");
  for (int y = 0; y < 32; ++y) {
    // The edge is two columns wide and runs the full height, which is why the black keys are
    // followed only to column 29.
    EXPECT_EQ(icon.at(30, y), MAROON) << y;
    EXPECT_EQ(icon.at(31, y), MAROON) << y;
  }
  // The black keys lie over the joins and reach past the middle.
  for (int join : {10, 21})
    for (int x = 14; x <= 29; ++x) EXPECT_EQ(icon.at(x, join), BLACK) << x << ", " << join;
  for (int join : {10, 21}) EXPECT_EQ(icon.at(8, join), BLACK) << "the join between two white keys";
  // Each white key is white in its middle and ends round at the left.
  for (int middle : {5, 16, 26}) {
    EXPECT_EQ(icon.at(20, middle), WHITE) << middle;
    // The left end of a key is outlined in black at its middle row, while the corners tested below
    // must not be.
    EXPECT_EQ(icon.at(0, middle), BLACK) << middle;
  }
  for (int corner : {0, 31}) EXPECT_NE(icon.at(0, corner), BLACK) << "a rounded end leaves its corner";
}

}  // namespace
}  // namespace bitmaps
