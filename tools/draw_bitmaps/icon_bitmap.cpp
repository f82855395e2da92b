// The program's icon: three white piano keys seen from above, lying across
// the picture with rounded left ends, two black keys reaching in from the
// right over the joins, and a dark red strip down the right edge. It is
// drawn anew at every size, its lines kept whole pixels thick, so that the
// desktop's small and large icons are as crisp as the 32 x 32 one.
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace art {

namespace {

// The picture's measures at 32 x 32, where each is a whole pixel; at other
// sizes they scale and round to whole pixels.
constexpr int DESIGN_SIZE = 32;
constexpr double STRIP_WIDTH = 2;       // the dark red strip
constexpr double JOIN_LEFT = 10;        // where the outlines between the keys start
constexpr double BLACK_KEY_LEFT = 13;   // a little over half the keys' length
constexpr double BLACK_KEY_HALF = 3;    // half a black key's height, beside its centre row
constexpr double END_RADIUS = 9;        // the horizontal radius of the keys' rounded ends
// Fine enough at 32 px and below to hold the rounded ends exactly; coarser
// above, where a pixel is small beside the curve anyway.
constexpr int SUPERSAMPLING_PIXELS = 512;

struct IconMeasures {
  int size, strip, line, keyRight, joinLeft, blackKeyLeft, blackKeyHalf;
  double endRadius;
  int edges[4];  // the outlines between and round the keys

  explicit IconMeasures(int pixels) : size(pixels) {
    const double scale = double(pixels) / DESIGN_SIZE;
    auto scaled = [scale](double measure) { return std::max(1, int(std::lround(measure * scale))); };
    strip = scaled(STRIP_WIDTH);
    line = scaled(1);
    keyRight = size - strip - 1;
    joinLeft = scaled(JOIN_LEFT);
    blackKeyLeft = scaled(BLACK_KEY_LEFT);
    // Rounded down, so that the two black keys stay apart at 16 px.
    blackKeyHalf = std::max(1, int(BLACK_KEY_HALF * scale));
    endRadius = END_RADIUS * scale;
    for (int k = 0; k < 4; ++k) edges[k] = int(std::lround(k * (size - 1) / 3.0));
  }
};

Mask whiteKey(const IconMeasures& m, int top, int bottom) {
  const int supersampling = std::max(4, SUPERSAMPLING_PIXELS / m.size);
  return renderMask(m.size, m.size, supersampling, [&m, top, bottom](QPainter& painter) {
    QPainterPath key;
    const double height = bottom - top + 1;
    // Longer than the picture, so that only the left end is rounded.
    key.addRoundedRect(QRectF(0.0, top, m.keyRight + 4.0 * m.endRadius / 3.0, height), m.endRadius, height / 2.0);
    QPainterPath inside;
    inside.addRect(0, 0, m.keyRight + 1, m.size);
    painter.drawPath(key.intersected(inside));
  });
}

// A horizontal outline `line` pixels thick whose rows lie on `row` and
// below it, kept inside the picture.
void outlineRows(QImage& icon, const IconMeasures& m, int row) {
  const int top = std::clamp(row - (m.line - 1) / 2, 0, m.size - m.line);
  fillBox(icon, m.joinLeft, top, m.keyRight, top + m.line - 1, BLACK);
}

}  // namespace

QImage drawIcon(int size) {
  const IconMeasures m(size);
  QImage icon = canvas(size, size, SILVER);
  for (int k = 0; k < 3; ++k)
    paintOutlined(icon, whiteKey(m, m.edges[k], m.edges[k + 1]), 0, 0, WHITE, BLACK, m.line);
  // The outlines of neighbouring keys meet on the joins.
  for (int edge : m.edges) outlineRows(icon, m, edge);
  fillBox(icon, m.keyRight - m.line + 1, 0, m.keyRight, size - 1, BLACK);
  for (int join : {m.edges[1], m.edges[2]})
    fillBox(icon, m.blackKeyLeft, join - m.blackKeyHalf, m.keyRight, join + m.blackKeyHalf, BLACK);
  fillBox(icon, size - m.strip, 0, size - 1, size - 1, MAROON);
  return icon;
}

QImage drawIcon() { return drawIcon(DESIGN_SIZE); }

QImage drawDesktopIcon(int size) {
  // Silver is drawn nowhere but on the ground round the keys' rounded ends:
  // left out, the panel's own colour shows there, dark or light.
  QImage icon = drawIcon(size).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((icon.pixel(x, y) | 0xFF000000) == SILVER) icon.setPixel(x, y, qRgba(0, 0, 0, 0));
  return icon;
}

}  // namespace art
