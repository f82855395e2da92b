// Every bitmap resource loads with its size and holds only the
// colours it is drawn with.
#include <gtest/gtest.h>

#include "bitmap_checks.h"

namespace bitmaps {
namespace {

struct Entry {
  const char* name;
  int width, height;
  std::set<Pixel> colours;  // empty: any of the standard 16
};

const Entry CATALOGUE[] = {
    {"IDB_STUFF", 720, 140, {BLACK, WHITE}},
    {"IDB_CLEF_G", 30, 120, {BLACK, WHITE}},
    {"IDB_NOTE", 36, 36, {BLACK, WHITE}},
    {"IDB_BLUELINE", 1, 40, {rgb(4, 4, 4), rgb(166, 202, 240)}},
    {"IDB_REDLINE", 1, 40, {BLACK, RED}},
    {"IDB_KEYBOARD", 720, 130, {NAVY, WHITE, BLACK}},
    {"IDB_KEYBOARD_B", 720, 130, {NAVY, WHITE, BLACK, SILVER}},
    {"IDB_KEYBOARD_W", 720, 130, {NAVY, WHITE, BLACK, GREY}},
    {"IDB_ROLL1", 20, 38, {WHITE, BLACK, MAROON, YELLOW}},
    {"IDB_ROLL2", 20, 38, {WHITE, BLACK, MAROON, LIME}},
    {"IDB_VOLUME", 20, 130, {SILVER, GREY, BLACK, MAROON, NAVY}},
    {"IDB_KNOB", 12, 10, {WHITE, SILVER, GREY, NAVY}},
    {"IDB_DISP_TABLE", 1728, 38, {BLACK, WHITE}},
    {"IDB_TOOLBAR", 540, 34, {}},
    {"IDI_KEYBOARD", 32, 32, {}},
};

TEST(Catalogue, EveryBitmapHasItsSizeAndColours) {
  for (const Entry& entry : CATALOGUE) {
    SCOPED_TRACE(entry.name);
    const Image& image = load(entry.name);
    ASSERT_EQ(image.width, entry.width);
    ASSERT_EQ(image.height, entry.height);
    const std::set<Pixel> used = coloursOf(image);
    const std::set<Pixel>& allowed = entry.colours.empty() ? SIXTEEN_COLOURS : entry.colours;
    for (Pixel p : used) EXPECT_TRUE(allowed.count(p)) << std::hex << "colour 0x" << p << " is not one of its colours";
    // Every named colour is used: none of them was lost on the way.
    if (!entry.colours.empty()) {
      EXPECT_EQ(used.size(), entry.colours.size());
    }
  }
}

}  // namespace
}  // namespace bitmaps
