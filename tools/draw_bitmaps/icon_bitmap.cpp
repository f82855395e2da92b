// The program's icon: three white piano keys seen from above, lying across
// the picture with rounded left ends, two black keys reaching in from the
// right over the joins, and a dark red strip down the right edge.
#include <QPainterPath>

#include "pictures.h"

namespace art {

namespace {

constexpr int SIZE = 32;
constexpr int KEY_RIGHT = 29;           // the dark red strip is columns 30..31
constexpr int KEY_EDGES[] = {0, 10, 21, 31};  // the outlines between and round the keys
constexpr int BLACK_KEY_LEFT = 13;      // a little over half the keys' length

Mask whiteKey(int top, int bottom) {
  return renderMask(SIZE, SIZE, 16, [top, bottom](QPainter& painter) {
    QPainterPath key;
    const double height = bottom - top + 1;
    key.addRoundedRect(QRectF(0.0, top, KEY_RIGHT + 12.0, height), 9.0, height / 2.0);
    painter.drawPath(key.intersected([] {
      QPainterPath inside;
      inside.addRect(0, 0, KEY_RIGHT + 1, SIZE);
      return inside;
    }()));
  });
}

}  // namespace

QImage drawIcon() {
  QImage icon = canvas(SIZE, SIZE, SILVER);
  for (int k = 0; k < 3; ++k) paintOutlined(icon, whiteKey(KEY_EDGES[k], KEY_EDGES[k + 1]), 0, 0, WHITE, BLACK);
  // The outlines of neighbouring keys meet on the joins.
  for (int k = 0; k < 4; ++k) hLine(icon, 10, KEY_RIGHT, KEY_EDGES[k], BLACK);
  vLine(icon, KEY_RIGHT, 0, SIZE - 1, BLACK);
  for (int join : {KEY_EDGES[1], KEY_EDGES[2]}) fillBox(icon, BLACK_KEY_LEFT, join - 3, KEY_RIGHT, join + 3, BLACK);
  fillBox(icon, 30, 0, 31, SIZE - 1, MAROON);
  return icon;
}

}  // namespace art
