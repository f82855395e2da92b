// The staff, the clef, the note glyphs and the guide and cursor strips.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

// Checks the staff, clef, note and strip pictures against fixed pixel coordinates. The tests load
// a picture by its resource name, then either compare colours at exact positions or measure the
// black pixels in an area with boundingBox, whose limits are inclusive. The staff lines lie at
// rows 30, 40, 50, 60 and 70, and the clef tests count on the same rows. One clef test also needs
// a flood fill from the border, to tell white shut in by strokes from open ground.
bool isStaffLineRow(int y) { return y >= 30 && y <= 70 && y % 10 == 0; }

TEST(Staff, FiveLinesClosedAtBothEndsOnWhite) {
  const Image& staff = load("IDB_STUFF");
  ASSERT_EQ(staff.height, 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 720; ++x) {
      const bool line = isStaffLineRow(y) && x >= 9 && x <= 710;
      // The end strokes fill the gaps between the lines too, so at x 9 row 35 is black while at x
      // 10 it is white.
      const bool end = (x == 9 || x == 710) && y >= 30 && y <= 70;
      // ASSERT rather than EXPECT stops at the first wrong pixel; a shifted picture would
      // otherwise report thousands.
      ASSERT_EQ(staff.at(x, y), line || end ? BLACK : WHITE) << "at (" << x << ", " << y << ")";
    }
}

// Marks every white pixel reachable from the image's border.
std::vector<bool> outsideWhite(const Image& image) {
  std::vector<bool> reached(image.pixels.size(), false);
  std::vector<std::pair<int, int>> todo;
  for (int x = 0; x < image.width; ++x) todo.insert(todo.end(), {{x, 0}, {x, image.height - 1}});
  for (int y = 0; y < image.height; ++y) todo.insert(todo.end(), {{0, y}, {image.width - 1, y}});
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    // Neighbours are pushed without a range check, so positions outside the image are dropped
    // here, before the index is computed.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
    const size_t i = size_t(y) * size_t(image.width) + size_t(x);
    // A position can be on the stack several times; the mark makes later copies end here, which
    // also lets the loop finish.
    if (reached[i] || image.at(x, y) != WHITE) continue;
    reached[i] = true;
    // Only the four direct neighbours are followed, so two black pixels touching at a corner still
    // hold the fill back.
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return reached;
}

TEST(Clef, StandsFromRow13To83WithinColumns3To26) {
  const Image& clef = load("IDB_CLEF_G");
  const Box box = boundingBox(clef, 0, 0, 29, 119, [](Pixel p) { return p == BLACK; });
  EXPECT_EQ(box.top, 13) << "17 pixels above the top staff line";
  EXPECT_EQ(box.bottom, 83) << "13 pixels below the bottom staff line";
  EXPECT_GE(box.left, 3);
  EXPECT_LE(box.right, 26);
  for (int y = 30; y <= 70; y += 10) {
    const Box row = boundingBox(clef, 0, y, 29, y, [](Pixel p) { return p == BLACK; });
    // An empty box has right at -1, so 0 or more means that at least one black pixel lies in this
    // row.
    EXPECT_GE(row.right, 0) << "the clef crosses the staff line at row " << y;
  }
}

TEST(Clef, CurlEnclosesTheSecondLineFromTheBottom) {
  // The staff's G line lies at row 60 of the clef: some of it must be white
  // ground shut in by the clef's strokes, the eye of the curl.
  const Image& clef = load("IDB_CLEF_G");
  // The result is indexed row by row, so 60 * 30 + x below is row 60 of a picture 30 pixels wide.
  const std::vector<bool> outside = outsideWhite(clef);
  int enclosed = 0;
  for (int x = 0; x < 30; ++x)
    if (clef.at(x, 60) == WHITE && !outside[size_t(60 * 30 + x)]) ++enclosed;
  EXPECT_GT(enclosed, 0);
  // And the strokes cross the G line at least three times: body, spine, body.
  int runs = 0;
  for (int x = 0; x < 30; ++x)
    if (clef.at(x, 60) == BLACK && (x == 0 || clef.at(x - 1, 60) != BLACK)) ++runs;
  EXPECT_GE(runs, 3);
}

// One 12-pixel-wide cell of the note picture; left is the cell's first column in the whole strip.
struct NoteCell {
  const char* name;
  int left;
  bool stem;
  bool filled;
};

const NoteCell NOTE_CELLS[] = {
    {"whole", 0, false, false},
    {"half", 12, true, false},
    {"quarter", 24, true, true},
};

TEST(NoteGlyphs, HeadsInRows27To35CentredOnColumn5To6AndRow31) {
  const Image& notes = load("IDB_NOTE");
  for (const NoteCell& cell : NOTE_CELLS) {
    SCOPED_TRACE(cell.name);
    const auto black = [](Pixel p) { return p == BLACK; };
    // Outside the stem columns, the head is all there is.
    const Box head = boundingBox(notes, cell.left, 0, cell.left + 9, 35, black);
    EXPECT_EQ(head.top, 27);
    EXPECT_EQ(head.bottom, 35);
    const Box centreRow = boundingBox(notes, cell.left, 31, cell.left + 11, 31, black);
    // The box counts columns from the cell's left edge, so a row spanning 1 to 10 gives 11, a
    // centre of 5.5.
    EXPECT_EQ(centreRow.left + centreRow.right, 11) << "centre between columns 5 and 6";
    EXPECT_EQ(notes.at(cell.left + 5, 31) == BLACK, cell.filled);
    EXPECT_EQ(notes.at(cell.left + 6, 31) == BLACK, cell.filled);
  }
}

TEST(NoteGlyphs, StemsAtColumns10And11FromTheTopDownToTheHead) {
  const Image& notes = load("IDB_NOTE");
  for (const NoteCell& cell : NOTE_CELLS) {
    SCOPED_TRACE(cell.name);
    // Rows from 27 down belong to the head, so the stem is checked in rows 0 to 26 only; the whole
    // note must be blank there.
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool stem = cell.stem && (x == 10 || x == 11);
        ASSERT_EQ(notes.at(cell.left + x, y), stem ? BLACK : WHITE) << "at cell (" << x << ", " << y << ")";
      }
  }
}

struct LineStrip {
  const char* name;
  Pixel lineRows;
  Pixel otherRows;
};

TEST(LineStrips, StaffLineRowsDarkEveryOtherRowColoured) {
  const LineStrip strips[] = {
      {"IDB_BLUELINE", rgb(4, 4, 4), rgb(166, 202, 240)},
      {"IDB_REDLINE", BLACK, RED},
  };
  for (const LineStrip& strip : strips) {
    SCOPED_TRACE(strip.name);
    const Image& image = load(strip.name);
    ASSERT_EQ(image.height, 40);
    // Column 0 stands for the row: rows 0, 10, 20 and 30 take the line colour, the other 36 the
    // strip colour.
    for (int y = 0; y < 40; ++y) EXPECT_EQ(image.at(0, y), y % 10 == 0 ? strip.lineRows : strip.otherRows) << y;
  }
}

}  // namespace
}  // namespace bitmaps
