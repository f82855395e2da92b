// Small helpers shared by the bitmap tests: the bitmaps are checked as the
// program loads them, through the platform's loader.
#pragma once

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "base/raster.h"
#include "platform/platform.h"

namespace bitmaps {

constexpr Pixel BLACK = rgb(0, 0, 0);
constexpr Pixel WHITE = rgb(255, 255, 255);
constexpr Pixel MAROON = rgb(128, 0, 0);  // the bitmaps' dark red
constexpr Pixel NAVY = rgb(0, 0, 128);
constexpr Pixel SILVER = rgb(192, 192, 192);
constexpr Pixel GREY = rgb(128, 128, 128);
constexpr Pixel RED = rgb(255, 0, 0);
constexpr Pixel LIME = rgb(0, 255, 0);
constexpr Pixel YELLOW = rgb(255, 255, 0);
constexpr Pixel BLUE = rgb(0, 0, 255);

// The standard 16-colour palette.
inline const std::set<Pixel> SIXTEEN_COLOURS = {
    BLACK, MAROON, rgb(0, 128, 0), rgb(128, 128, 0), NAVY, rgb(128, 0, 128), rgb(0, 128, 128), SILVER,
    GREY,  RED,    LIME,           YELLOW,           BLUE, rgb(255, 0, 255), rgb(0, 255, 255), WHITE};

inline const Image& load(const std::string& name) { return platform::loadBitmap(name.c_str()); }

inline std::set<Pixel> coloursOf(const Image& image) { return {image.pixels.begin(), image.pixels.end()}; }

// The smallest rectangle, inclusive, holding every pixel of `image` inside
// the given area that `wanted` accepts; left > right when there is none.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "x " << box.left << ".." << box.right << ", y " << box.top << ".." << box.bottom;
}

template <typename Wanted>
Box boundingBox(const Image& image, int x0, int y0, int x1, int y1, Wanted wanted) {
  Box box;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (wanted(image.at(x, y))) {
        box.left = std::min(box.left, x - x0);
        box.top = std::min(box.top, y - y0);
        box.right = std::max(box.right, x - x0);
        box.bottom = std::max(box.bottom, y - y0);
      }
  return box;
}

}  // namespace bitmaps
