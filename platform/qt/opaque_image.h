// The raster's pixels as Qt images. Qt's RGB32 format wants 0xFFRRGGBB, but
// the raster keeps 0 in the top byte: an X11 window ignores that byte, while
// a Wayland window's backing store (premultiplied ARGB) keeps it and shows
// the pixels transparent. The top byte is set on the way out.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "base/raster.h"

namespace platform {

// Copies `area` of `source` (clipped to it) into `target`, which is reused
// when it has the area's size already, with every pixel opaque.
void copyOpaque(const Image& source, const QRect& area, QImage& target);

// The whole of `source` as an opaque image of its own.
QImage opaqueImage(const Image& source);

// Rows of the window's raster copied at a time on their way to the screen.
constexpr int PAINT_BAND_ROWS = 32;

// Draws `area` of `source` (clipped to it) opaque at the same place through
// `painter`, PAINT_BAND_ROWS rows at a time through `band`, so that a paint
// of the whole window never holds a second copy of it.
void drawOpaque(QPainter& painter, const Image& source, const QRect& area, QImage& band);

}  // namespace platform
