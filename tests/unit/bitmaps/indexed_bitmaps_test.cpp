// The large bitmaps the view copies from are kept with their colours in a
// palette: each gives the pixels of the full-colour decoding.
#include <gtest/gtest.h>

#include "bitmap_checks.h"

namespace {

TEST(IndexedBitmaps, TheViewsLargeBitmapsKeepEveryPixel) {
  for (const char* name : {"IDB_STUFF", "IDB_KEYBOARD", "IDB_KEYBOARD_B", "IDB_KEYBOARD_W", "IDB_DISP_TABLE"}) {
    const Image& full = bitmaps::load(name);
    const IndexedImage& indexed = platform::loadIndexedBitmap(name);
    ASSERT_FALSE(full.empty()) << name;
    ASSERT_FALSE(indexed.empty()) << name << " has more than 256 colours";
    ASSERT_EQ(indexed.width, full.width) << name;
    ASSERT_EQ(indexed.height, full.height) << name;
    for (int y = 0; y < full.height; ++y)
      for (int x = 0; x < full.width; ++x)
        ASSERT_EQ(indexed.at(x, y), full.at(x, y)) << name << " at " << x << ", " << y;
    // Decoded once: the same picture is handed out again.
    EXPECT_EQ(&platform::loadIndexedBitmap(name), &indexed) << name;
  }
  EXPECT_TRUE(platform::loadIndexedBitmap("IDB_NO_SUCH_BITMAP").empty());
}

}  // namespace
