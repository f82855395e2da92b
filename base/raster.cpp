/*
 * Combines rectangular pixel blocks into a destination image, and holds the palette conversion,
 * filling, line and two-colour helpers beside them. The copy, AND and merge operations are thin
 * wrappers: each hands blend a rule for one pair of pixels, and blend clips the block once before
 * walking its rows. The half turn, the rectangle and the line do their own clipping.
 */
#include "base/raster.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Clips a block transfer to both images; false when nothing is left.
template <typename Source>
bool clipBlock(const Image& dst, int& dx, int& dy, int& w, int& h, const Source& src, int& sx, int& sy) {
  // Cutting an edge moves the other image's origin by the same amount, so the pixels still match:
  // dx -3, w 10, sx 0 become dx 0, w 7, sx 3. The later source cuts only raise dx and dy, so these
  // stay non-negative.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  w = std::min({w, dst.width - dx, src.width - sx});
  h = std::min({h, dst.height - dy, src.height - sy});
  return w > 0 && h > 0;
}

template <typename Combine>
void blend(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy, Combine combine) {
  if (!clipBlock(dst, dx, dy, w, h, src, sx, sy)) return;
  for (int j = 0; j < h; ++j) {
    const Pixel* s = &src.pixels[size_t(sy + j) * size_t(src.width) + size_t(sx)];
    Pixel* d = &dst.pixels[size_t(dy + j) * size_t(dst.width) + size_t(dx)];
    // The mask keeps the unused top byte zero, which the NOT in mergePaintBlock would otherwise
    // set.
    for (int i = 0; i < w; ++i) d[i] = combine(d[i], s[i]) & 0x00FFFFFFu;
  }
}

template <typename Combine>
void blend(Image& dst, int dx, int dy, int w, int h, const IndexedImage& src, int sx, int sy, Combine combine) {
  if (!clipBlock(dst, dx, dy, w, h, src, sx, sy)) return;
  for (int j = 0; j < h; ++j) {
    const uint8_t* s = &src.indices[size_t(sy + j) * size_t(src.width) + size_t(sx)];
    Pixel* d = &dst.pixels[size_t(dy + j) * size_t(dst.width) + size_t(dx)];
    for (int i = 0; i < w; ++i) d[i] = combine(d[i], src.palette[s[i]]) & 0x00FFFFFFu;
  }
}

constexpr size_t MOST_INDEXED_COLOURS = 256;

}  // namespace

void copyBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy) {
  blend(dst, dx, dy, w, h, src, sx, sy, [](Pixel, Pixel s) { return s; });
}

void copyBlock(Image& dst, int dx, int dy, int w, int h, const IndexedImage& src, int sx, int sy) {
  blend(dst, dx, dy, w, h, src, sx, sy, [](Pixel, Pixel s) { return s; });
}

void andBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy) {
  blend(dst, dx, dy, w, h, src, sx, sy, [](Pixel d, Pixel s) { return d & s; });
}

void andBlock(Image& dst, int dx, int dy, int w, int h, const IndexedImage& src, int sx, int sy) {
  blend(dst, dx, dy, w, h, src, sx, sy, [](Pixel d, Pixel s) { return d & s; });
}

void mergePaintBlock(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy) {
  // A white source pixel leaves the destination as it was; a black one turns it white.
  blend(dst, dx, dy, w, h, src, sx, sy, [](Pixel d, Pixel s) { return ~s | d; });
}

// Checks each pixel instead of calling clipBlock, because the source is read backwards: cutting
// the destination's left edge drops the source's right one.
void andBlockHalfTurn(Image& dst, int dx, int dy, int w, int h, const Image& src, int sx, int sy) {
  for (int j = 0; j < h; ++j) {
    const int y = dy + j;
    const int srcY = sy + h - 1 - j;
    if (y < 0 || y >= dst.height || srcY < 0 || srcY >= src.height) continue;
    for (int i = 0; i < w; ++i) {
      const int x = dx + i;
      const int srcX = sx + w - 1 - i;
      if (x < 0 || x >= dst.width || srcX < 0 || srcX >= src.width) continue;
      dst.at(x, y) &= src.at(srcX, srcY);
    }
  }
}

IndexedImage indexedCopy(const Image& image) {
  IndexedImage indexed;
  std::unordered_map<Pixel, uint8_t> indexOf;
  indexed.indices.reserve(image.pixels.size());
  for (const Pixel p : image.pixels) {
    auto found = indexOf.find(p);
    if (found == indexOf.end()) {
      // Indexes 0 to 255 fill a byte, so a 257th colour gives up with an empty image.
      if (indexed.palette.size() == MOST_INDEXED_COLOURS) return {};
      found = indexOf.emplace(p, uint8_t(indexed.palette.size())).first;
      indexed.palette.push_back(p);
    }
    indexed.indices.push_back(found->second);
  }
  indexed.width = image.width;
  indexed.height = image.height;
  return indexed;
}

void fillRect(Image& dst, const Rect& rect, Pixel colour) {
  // A rectangle that is empty or wholly outside leaves right at or below left, or bottom at or
  // below top, and nothing is drawn.
  const int left = std::max(rect.left, 0), right = std::min(rect.right, dst.width);
  const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, dst.height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) dst.at(x, y) = colour & 0x00FFFFFFu;
}

void blackHorizontalLine(Image& dst, int x0, int x1, int y) {
  if (y < 0 || y >= dst.height) return;
  // The start point is drawn and the end point is not, in either direction.
  const int first = x0 <= x1 ? x0 : x1 + 1;
  // From 5 to 2 this gives first 3 and last 6, painting 3, 4 and 5; equal ends paint nothing.
  const int last = x0 <= x1 ? x1 : x0 + 1;  // exclusive
  const int from = std::max(first, 0);
  const int to = std::min(last, dst.width);
  for (int x = from; x < to; ++x) dst.at(x, y) = 0;
}

void toBlackAndWhite(Image& image) {
  for (Pixel& p : image.pixels) {
    const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    // 384 is three times 128, so a channel sum of 383 turns black.
    p = (r + g + b) >= 384 ? 0x00FFFFFFu : 0;
  }
}
