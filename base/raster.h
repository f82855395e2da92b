// The program's own raster type and the few operations the view draws with.
// Pixels are 0x00RRGGBB. Every operation is exact per colour channel and
// clipped to the destination (and to the source where it reads one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

using Pixel = uint32_t;

constexpr Pixel rgb(int r, int g, int b) {
  return (Pixel(r & 0xFF) << 16) | (Pixel(g & 0xFF) << 8) | Pixel(b & 0xFF);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Image() = default;
  Image(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  bool empty() const { return width <= 0 || height <= 0; }
  Pixel at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Pixel& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A picture of at most 256 colours, one byte a pixel: the large bitmaps the
// view copies from, kept in a quarter of the memory.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Pixel> palette;
  std::vector<uint8_t> indices;

  bool empty() const { return width <= 0 || height <= 0; }
  Pixel at(int x, int y) const { return palette[indices[size_t(y) * size_t(width) + size_t(x)]]; }
};

// `image` with its colours in a palette; empty when it has more than 256.
IndexedImage indexedCopy(const Image& image);

// Block transfers of a w x h block from (sx, sy) of `src` to (dx, dy) of `dst`.
void copyBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy);
void copyBlock(Image& dst, int dx, int dy, int w, int h, const IndexedImage& src, int sx, int sy);
// dst := dst AND src
void andBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy);
void andBlock(Image& dst, int dx, int dy, int w, int h, const IndexedImage& src, int sx, int sy);
// dst := (NOT src) OR dst
void mergePaintBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy);
// The w x h source block turned by a half turn, then ANDed: destination pixel
// (i, j) of the block takes source pixel (w - 1 - i, h - 1 - j).
void andBlockHalfTurn(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy);
void fillRect(Image& dst, const Rect& rect, Pixel colour);
// A one-pixel black line from (x0, y) to (x1, y), the end point not drawn.
void blackHorizontalLine(Image& dst, int x0, int x1, int y);
// Forces every pixel to pure black or white: two-colour bitmaps act as ink.
void toBlackAndWhite(Image& image);
