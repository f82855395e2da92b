// The staff, the note glyphs and the two vertical line strips.
#include <QPainterPath>
#include <QTransform>

#include "pictures.h"

namespace art {

namespace {

QPainterPath ellipse(double cx, double cy, double rx, double ry, double degrees) {
  QPainterPath path;
  path.addEllipse(QPointF(0, 0), rx, ry);
  QTransform turn;
  turn.translate(cx, cy);
  turn.rotate(degrees);
  return turn.map(path);
}

// A vertical strip with the staff lines' rows in `lineColour`.
QImage lineStrip(QRgb lineColour, QRgb colour) {
  QImage image = canvas(1, 40, colour);
  for (int y = 0; y < 40; y += 10) image.setPixel(0, y, lineColour);
  return image;
}

}  // namespace

QImage drawStaff() {
  QImage image = canvas(720, 140, WHITE);
  for (int y = 30; y <= 70; y += 10) hLine(image, 9, 710, y, BLACK);
  vLine(image, 9, 30, 70, BLACK);
  vLine(image, 710, 30, 70, BLACK);
  return image;
}

// Heads are 12 x 9 with their centre between columns 5 and 6 on row 4; the
// open and filled heads lean like engraved ones, the whole note sits level
// with its hollow turned the other way.
Mask noteHead(HeadKind kind) {
  return renderMask(12, 9, 16, [kind](QPainter& painter) {
    QPainterPath head;
    switch (kind) {
      case HeadKind::Whole:
        head = ellipse(6, 4.5, 6.1, 4.6, 0).subtracted(ellipse(6, 4.5, 2.4, 3.6, -35));
        break;
      case HeadKind::Open:
        head = ellipse(6, 4.5, 6.4, 4.1, -22).subtracted(ellipse(6, 4.5, 4.6, 1.75, -32));
        break;
      case HeadKind::Filled:
        head = ellipse(6, 4.5, 6.4, 4.1, -22);
        break;
    }
    painter.drawPath(head);
  });
}

QImage drawNoteCells() {
  QImage image = canvas(36, 36, WHITE);
  const HeadKind kinds[] = {HeadKind::Whole, HeadKind::Open, HeadKind::Filled};
  for (int cell = 0; cell < 3; ++cell) {
    const int left = cell * 12;
    paintMask(image, noteHead(kinds[cell]), left, 27, BLACK);
    // The stem rises on the head's right from the top of the cell into the head.
    if (kinds[cell] != HeadKind::Whole) fillBox(image, left + 10, 0, left + 11, 30, BLACK);
  }
  return image;
}

QImage drawGuideLine() { return lineStrip(qRgb(4, 4, 4), qRgb(166, 202, 240)); }

QImage drawCursorLine() { return lineStrip(BLACK, RED); }

}  // namespace art
