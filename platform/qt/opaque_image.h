// The raster's pixels as Qt images. Qt's RGB32 format wants 0xFFRRGGBB, but
// the raster keeps 0 in the top byte: an X11 window ignores that byte, while
// a Wayland window's backing store (premultiplied ARGB) keeps it and shows
// the pixels transparent. The top byte is set on the way out.
#pragma once

#include <QImage>
#include <QRect>

#include "base/raster.h"

namespace platform {

// Copies `area` of `source` (clipped to it) into `target`, which is reused
// when it has the area's size already, with every pixel opaque.
void copyOpaque(const Image& source, const QRect& area, QImage& target);

// The whole of `source` as an opaque image of its own.
QImage opaqueImage(const Image& source);

}  // namespace platform
