/*
 * Copies a part of an image into an RGB32 QImage with every alpha byte set, and draws it band by
 * band through a buffer the caller keeps. Both other functions go through copyOpaque, which clips
 * to the source.
 */
#include "platform/qt/opaque_image.h"

#include <algorithm>

namespace platform {

namespace {

// Or-ed into a pixel, it fills the top byte and leaves the rest: 0x00123456 becomes 0xFF123456.
constexpr Pixel OPAQUE = 0xFF000000u;
constexpr int BLOCK = 8;

// A block of fixed size between pointers that do not overlap: the compiler
// turns it into vector instructions at -O2, where a loop of any length stays
// one pixel at a time.
inline void opaqueBlock(const Pixel* __restrict from, Pixel* __restrict to) {
#pragma GCC unroll 8
  for (int i = 0; i < BLOCK; ++i) to[i] = from[i] | OPAQUE;
}

void opaqueRow(const Pixel* from, Pixel* to, int width) {
  int x = 0;
  // A row 780 wide takes 97 blocks, 776 pixels, and leaves 4 to the loop below.
  for (; x + BLOCK <= width; x += BLOCK) opaqueBlock(from + x, to + x);
  for (; x < width; ++x) to[x] = from[x] | OPAQUE;
}

}  // namespace

void copyOpaque(const Image& source, const QRect& area, QImage& target) {
  const QRect clipped = area & QRect(0, 0, source.width, source.height);
  // A target that already fits is reused without a new allocation.
  if (target.size() != clipped.size() || target.format() != QImage::Format_RGB32)
    target = QImage(clipped.size(), QImage::Format_RGB32);
  if (clipped.isEmpty()) return;
  uchar* targetRow = target.bits();
  const Pixel* sourceRow = &source.pixels[size_t(clipped.top()) * size_t(source.width) + size_t(clipped.left())];
  // Source rows follow each other without padding, while the target's step is in bytes and may
  // include some.
  for (int y = 0; y < clipped.height(); ++y, targetRow += target.bytesPerLine(), sourceRow += source.width)
    opaqueRow(sourceRow, reinterpret_cast<Pixel*>(targetRow), clipped.width());
}

void drawOpaque(QPainter& painter, const Image& source, const QRect& area, QImage& band) {
  const QRect clipped = area & QRect(0, 0, source.width, source.height);
  for (int top = clipped.top(); top <= clipped.bottom(); top += PAINT_BAND_ROWS) {
    // QRect's bottom is inclusive, hence the + 1; the last band may be shorter.
    const QRect rows(clipped.left(), top, clipped.width(), std::min(PAINT_BAND_ROWS, clipped.bottom() + 1 - top));
    copyOpaque(source, rows, band);
    painter.drawImage(rows.topLeft(), band);
  }
}

QImage opaqueImage(const Image& source) {
  QImage image;
  copyOpaque(source, QRect(0, 0, source.width, source.height), image);
  return image;
}

}  // namespace platform
