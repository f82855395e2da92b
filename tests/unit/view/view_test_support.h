// Pixel helpers shared by the view's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/raster.h"
#include "platform/platform.h"

namespace viewtest {

constexpr Pixel BACKGROUND = rgb(127, 0, 0);
constexpr Pixel WHITE = rgb(255, 255, 255);
constexpr Pixel BLACK = rgb(0, 0, 0);
constexpr Pixel YELLOW = rgb(255, 255, 0);
constexpr Pixel GREEN = rgb(0, 255, 0);
constexpr Pixel DARK_RED = rgb(128, 0, 0);
constexpr Pixel VIOLET = rgb(127, 0, 255);
constexpr Pixel LIGHT_CYAN = rgb(127, 255, 255);
constexpr Pixel MAGENTA = rgb(255, 0, 255);

inline const Image& bitmap(const char* name) {
  const Image& image = platform::loadBitmap(name);
  EXPECT_FALSE(image.empty()) << name << " is missing from the resources";
  return image;
}

// Whether the w x h block of `actual` at (ax, ay) shows `expected`'s block at
// (ex, ey); reports the first pixel that differs.
inline testing::AssertionResult sameBlock(const Image& actual, int ax, int ay, const Image& expected, int ex, int ey,
                                          int w, int h) {
  if (expected.empty()) return testing::AssertionFailure() << "the expected image is empty";
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (actual.at(ax + i, ay + j) != expected.at(ex + i, ey + j))
        return testing::AssertionFailure() << "pixel (" << ax + i << ", " << ay + j << ") is " << std::hex
                                           << actual.at(ax + i, ay + j) << ", expected "
                                           << expected.at(ex + i, ey + j);
  return testing::AssertionSuccess();
}

// What the roller looks like on the dark red ground for each colour stored in
// IDB_ROLL1 and IDB_ROLL2: (NOT stored) OR ground.
inline Pixel rollerOnScreen(Pixel stored) {
  switch (stored) {
    case WHITE: return BACKGROUND;
    case BLACK: return WHITE;
    case YELLOW: return VIOLET;
    case DARK_RED: return LIGHT_CYAN;
    case GREEN: return MAGENTA;
    default: return 0xFF000000u;  // a colour the roller bitmaps must not hold
  }
}

// Whether the roller at (750, 243) shows IDB_ROLL1 at rest, with the rows
// [pressedTop, pressedBottom) in IDB_ROLL2's pressed look.
inline testing::AssertionResult rollerShows(const Image& buffer, int pressedTop, int pressedBottom) {
  const Image& rest = bitmap("IDB_ROLL1");
  const Image& pressed = bitmap("IDB_ROLL2");
  if (rest.empty() || pressed.empty()) return testing::AssertionFailure() << "roller bitmaps missing";
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inPressedHalf = y >= pressedTop && y < pressedBottom;
      const Pixel expected =
          inPressedHalf && pressed.at(x, y) == GREEN ? MAGENTA : rollerOnScreen(rest.at(x, y));
      if (buffer.at(750 + x, 243 + y) != expected)
        return testing::AssertionFailure() << "roller pixel (" << x << ", " << y << ") is " << std::hex
                                           << buffer.at(750 + x, 243 + y) << ", expected " << expected;
    }
  return testing::AssertionSuccess();
}

inline void writeSettings(int volume, int highScore) {
  FILE* file = std::fopen("vk.ini", "wb");
  ASSERT_NE(file, nullptr);
  std::fprintf(file, "VOLUME=%d\r\nHISCORE=%d\r\n", volume, highScore);
  std::fclose(file);
}

}  // namespace viewtest
