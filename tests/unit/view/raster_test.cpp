// The raster operations, pixel by pixel on small pictures: letters stand for
// source pixels and '.' for the untouched destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/raster.h"

namespace {

// White doubles as the mark for "not drawn": picture() shows it as '.', so a test that paints
// white must start from another colour to see it.
constexpr Pixel UNTOUCHED = rgb(255, 255, 255);

// The 3 x 3 source "abc / def / ghi", each pixel the letter's code.
Image letters() {
  Image image(3, 3);
  // Codes run row by row, so (1, 2) holds 'a' + 6 + 1 = 'h'. A wrong letter in a failed picture
  // thus tells which source pixel was read.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) image.at(x, y) = Pixel('a' + 3 * y + x);
  return image;
}

// Turns an image into one string per row, so that a failure prints both pictures in a readable
// form.
std::vector<std::string> picture(const Image& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      const Pixel p = image.at(x, y);
      // The two special values are tested before the cast, which keeps only a pixel's low byte:
      // any other pixel reads properly only if it is a letter's code.
      row += p == UNTOUCHED ? '.' : p == 0 ? '#' : char(p);
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

// The block's corner on the destination is (dx, dy), its size w x h, and its corner in the source
// (sx, sy). Either corner may be negative or lie past the edge.
struct BlockCase {
  const char* name;
  int dx, dy, w, h, sx, sy;
  Rows expected;  // on a 4 x 3 destination
};

// Clipping one side must move the other along with it. With dx = dy = -1 the destination's (0, 0)
// takes source (1, 1), 'e'; with sx = -1 column 0 has no source pixel and stays untouched, while
// 'a' lands in column 1.
TEST(RasterCopy, CopiesTheBlockAndClipsAtEveryEdge) {
  const std::vector<BlockCase> cases = {
      {"inside", 1, 0, 2, 2, 1, 1, {".ef.", ".hi.", "...."}},
      {"left and top", -1, -1, 3, 3, 0, 0, {"ef..", "hi..", "...."}},
      {"right and bottom", 2, 1, 3, 3, 0, 0, {"....", "..ab", "..de"}},
      {"source left", 0, 0, 3, 3, -1, 0, {".ab.", ".de.", ".gh."}},
      {"source top", 0, 0, 3, 3, 0, -2, {"....", "....", "abc."}},
      {"source right and bottom", 0, 0, 3, 3, 1, 1, {"ef..", "hi..", "...."}},
      {"wholly outside", 4, 0, 3, 3, 0, 0, {"....", "....", "...."}},
  };
  for (const auto& c : cases) {
    Image dst(4, 3, UNTOUCHED);
    copyBlock(dst, c.dx, c.dy, c.w, c.h, letters(), c.sx, c.sy);
    EXPECT_EQ(picture(dst), c.expected) << c.name;
  }
}

// The mirror is reckoned from the full w and h, before clipping. In "left", column 0 is i = 1, so
// row 0 takes source (3 - 1 - 1, 2) = 'h', not the 'i' that a mirror of the clipped block would
// give.
TEST(RasterHalfTurn, TakesTheMirroredSourcePixelAndClips) {
  // Destination pixel (i, j) of the block takes source (w - 1 - i, h - 1 - j).
  const std::vector<BlockCase> cases = {
      {"whole block", 0, 0, 3, 3, 0, 0, {"ihg.", "fed.", "cba."}},
      {"a sub-block of the source", 1, 0, 2, 2, 1, 0, {".fe.", ".cb.", "...."}},
      {"left", -1, 0, 3, 3, 0, 0, {"hg..", "ed..", "ba.."}},
      {"top", 0, -2, 3, 3, 0, 0, {"cba.", "....", "...."}},
      {"right and bottom", 2, 1, 3, 3, 0, 0, {"....", "..ih", "..fe"}},
  };
  for (const auto& c : cases) {
    // On white, AND leaves the source's own value, so the letters can be read as after a plain
    // copy.
    Image dst(4, 3, UNTOUCHED);
    andBlockHalfTurn(dst, c.dx, c.dy, c.w, c.h, letters(), c.sx, c.sy);
    EXPECT_EQ(picture(dst), c.expected) << c.name;
  }
}

// The cell's two pixels differ, so both the turn and the AND show: the white right pixel lands on
// the left and changes nothing, the other lands on the right, where 3C AND 0F = 0C and 3C AND F0 =
// 30.
TEST(RasterHalfTurn, CombinesByAnd) {
  Image cell(2, 1);
  cell.at(0, 0) = rgb(0x0F, 0xF0, 0xFF);
  cell.at(1, 0) = rgb(0xFF, 0xFF, 0xFF);
  Image dst(2, 1, rgb(0x3C, 0x3C, 0x3C));
  andBlockHalfTurn(dst, 0, 0, 2, 1, cell, 0, 0);
  EXPECT_EQ(dst.at(0, 0), rgb(0x3C, 0x3C, 0x3C));
  EXPECT_EQ(dst.at(1, 0), rgb(0x0C, 0x30, 0x3C));
}

// One pixel under a 1 x 1 block, which leaves only the channel arithmetic to check.
struct ChannelCase {
  Pixel destination, source, expected;
};

TEST(RasterAnd, AndsEachChannel) {
  const std::vector<ChannelCase> cases = {
      {rgb(0xF0, 0x0F, 0xAA), rgb(0x3C, 0xFF, 0x55), rgb(0x30, 0x0F, 0x00)},
      {rgb(208, 240, 0), rgb(0, 0, 0), rgb(0, 0, 0)},          // black ink
      {rgb(208, 240, 0), rgb(255, 255, 255), rgb(208, 240, 0)},  // white leaves it
  };
  for (const auto& c : cases) {
    Image dst(1, 1, c.destination);
    Image src(1, 1, c.source);
    andBlock(dst, 0, 0, 1, 1, src, 0, 0);
    EXPECT_EQ(dst.at(0, 0), c.expected) << std::hex << c.destination << " AND " << c.source;
  }
}

// Each channel becomes destination OR (NOT source). In the last case red is 12 OR NOT F0 = 12 OR
// 0F = 1F, and green 34 OR NOT CC = 34 OR 33 = 37.
TEST(RasterMergePaint, OrsTheInvertedSourceIntoEachChannel) {
  const Pixel background = rgb(127, 0, 0);
  const Pixel violet = rgb(127, 0, 255);
  const std::vector<ChannelCase> cases = {
      {background, rgb(255, 255, 0), violet},                   // yellow body
      {background, rgb(128, 0, 0), rgb(127, 255, 255)},         // dark red line: light cyan
      {background, rgb(0, 0, 0), rgb(255, 255, 255)},           // black outline: white
      {background, rgb(255, 255, 255), background},             // white: unchanged
      {violet, rgb(0, 255, 0), rgb(255, 0, 255)},               // green over the body: magenta
      {background, rgb(0, 255, 0), rgb(255, 0, 255)},
      {rgb(0x12, 0x34, 0x56), rgb(0xF0, 0xCC, 0xAA), rgb(0x1F, 0x37, 0x57)},
  };
  for (const auto& c : cases) {
    Image dst(1, 1, c.destination);
    Image src(1, 1, c.source);
    mergePaintBlock(dst, 0, 0, 1, 1, src, 0, 0);
    EXPECT_EQ(dst.at(0, 0), c.expected) << std::hex << c.destination << " MERGEPAINT " << c.source;
  }
}

TEST(RasterMergePaint, ClipsLikeTheCopy) {
  Image dst(4, 3, rgb(0, 0, 0));
  const Image white(3, 3, rgb(255, 255, 255));
  Image black(3, 3, rgb(0, 0, 0));
  mergePaintBlock(dst, 2, -1, 3, 3, black, 0, 0);  // black source: white ink
  mergePaintBlock(dst, 0, 0, 3, 3, white, 0, 0);   // white source: nothing
  // The destination began black, so '.' here is painted white: the black source reached columns 2
  // and 3 of rows 0 and 1, its first row being cut off above the image.
  EXPECT_EQ(picture(dst), (Rows{"##..", "##..", "####"}));
}

// A Rect is left, top, right, bottom, with right and bottom left out: {1, 1, 3, 2} fills columns 1
// and 2 of row 1, and equal left and right fill nothing.
TEST(RasterFill, FillsTheRectangleClippedToTheImage) {
  const Pixel ink = rgb(0, 0, 0);
  struct Case {
    Rect rect;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {{1, 1, 3, 2}, {"....", ".##.", "...."}},
      {{-1, -1, 2, 2}, {"##..", "##..", "...."}},
      {{3, 2, 10, 10}, {"....", "....", "...#"}},
      {{2, 0, 2, 3}, {"....", "....", "...."}},  // empty
  };
  for (const auto& c : cases) {
    Image dst(4, 3, UNTOUCHED);
    fillRect(dst, c.rect, ink);
    EXPECT_EQ(picture(dst), c.expected);
  }
}

// The end point is left out in both directions, so 1 to 4 and 4 to 1 cover different pixels (1 to
// 3 against 4 to 2), and a line from 2 to 2 draws none.
TEST(RasterLine, DrawsFromTheStartAndLeavesTheEndPoint) {
  struct Case {
    int x0, x1, y;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {1, 4, 1, {"......", ".###..", "......"}},
      {4, 1, 0, {"..###.", "......", "......"}},  // drawn from 4 down to 2
      {-3, 2, 2, {"......", "......", "##...."}},
      {3, 20, 2, {"......", "......", "...###"}},
      {1, 4, 3, {"......", "......", "......"}},  // below the image
      {2, 2, 1, {"......", "......", "......"}},
  };
  for (const auto& c : cases) {
    Image dst(6, 3, UNTOUCHED);
    blackHorizontalLine(dst, c.x0, c.x1, c.y);
    EXPECT_EQ(picture(dst), c.expected) << c.x0 << " to " << c.x1;
  }
}

// The image is changed in place, and slightly tinted shades must come out as exact black or white.
TEST(RasterBlackAndWhite, ForcesEveryPixelToInkOrPaper) {
  Image image(3, 1);
  image.at(0, 0) = rgb(4, 4, 4);
  image.at(1, 0) = rgb(250, 252, 255);
  image.at(2, 0) = rgb(0, 0, 0);
  toBlackAndWhite(image);
  EXPECT_EQ(image.at(0, 0), rgb(0, 0, 0));
  EXPECT_EQ(image.at(1, 0), rgb(255, 255, 255));
  EXPECT_EQ(image.at(2, 0), rgb(0, 0, 0));
}

}  // namespace

TEST(RasterIndexed, KeepsEveryPixelInAPaletteOfAtMost256Colours) {
  const Image source = letters();
  const IndexedImage indexed = indexedCopy(source);
  ASSERT_EQ(indexed.width, 3);
  ASSERT_EQ(indexed.height, 3);
  // Nine different letters need nine palette entries; the indices, one for each pixel, also number
  // nine.
  EXPECT_EQ(indexed.palette.size(), 9u);
  EXPECT_EQ(indexed.indices.size(), 9u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(indexed.at(x, y), source.at(x, y)) << x << ", " << y;
  // 256 colours fit, each pixel its own; one more does not.
  for (const int colours : {256, 257}) {
    Image many(colours, 2);
    // Multiplying by 0x10101 repeats x in all three channels, giving a different value for each
    // column. Both rows hold the same colours, so the limit is seen to count colours, not pixels.
    for (int x = 0; x < colours; ++x) many.at(x, 0) = many.at(x, 1) = Pixel(x * 0x10101);
    const IndexedImage kept = indexedCopy(many);
    if (colours > 256) {
      // Too many colours are reported by an empty image, which has no pixels to compare, hence the
      // early continue.
      EXPECT_TRUE(kept.empty());
      continue;
    }
    ASSERT_EQ(kept.width, colours);
    for (int x = 0; x < colours; ++x) ASSERT_EQ(kept.at(x, 1), many.at(x, 1)) << x;
  }
}

// The full-colour operations, checked by the tests above, serve as the reference: the indexed
// overloads must give the same whole picture, clipped parts and untouched pixels included.
TEST(RasterIndexed, CopiesAndAndsAsTheFullColourPicture) {
  // Paper and ink in two shades, as the view's bitmaps have.
  Image source(5, 4, rgb(255, 255, 255));
  // The marks lie unevenly, so a shifted or mirrored read would change the result.
  source.at(1, 0) = source.at(4, 3) = rgb(0, 0, 0);
  source.at(2, 2) = rgb(208, 240, 0);
  source.at(0, 3) = rgb(128, 0, 0);
  const IndexedImage indexed = indexedCopy(source);
  // "Before the edges" clips on both sides at once: the destination's (0, 0) is the block's (2,
  // 1), which reads source (-1 + 2, 0 + 1) = (1, 1).
  struct Case {
    const char* name;
    int dx, dy, w, h, sx, sy;
  } cases[] = {
      {"whole", 0, 0, 5, 4, 0, 0},          {"inside", 2, 1, 3, 2, 1, 1},
      {"past the edges", 3, 2, 9, 9, 0, 0}, {"before the edges", -2, -1, 5, 4, -1, 0},
      {"wholly outside", 7, 0, 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    // This ground colour does not occur in the source, so a pixel wrongly copied or left out
    // stands out.
    Image fromFull(6, 5, rgb(0x12, 0x34, 0x56)), fromIndexed = fromFull;
    copyBlock(fromFull, c.dx, c.dy, c.w, c.h, source, c.sx, c.sy);
    copyBlock(fromIndexed, c.dx, c.dy, c.w, c.h, indexed, c.sx, c.sy);
    EXPECT_EQ(fromIndexed.pixels, fromFull.pixels) << "copy " << c.name;
    Image andFull(6, 5, rgb(0xF0, 0x0F, 0xAA)), andIndexed = andFull;
    andBlock(andFull, c.dx, c.dy, c.w, c.h, source, c.sx, c.sy);
    andBlock(andIndexed, c.dx, c.dy, c.w, c.h, indexed, c.sx, c.sy);
    EXPECT_EQ(andIndexed.pixels, andFull.pixels) << "and " << c.name;
  }
}
