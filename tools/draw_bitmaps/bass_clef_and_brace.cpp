// The bass clef, 30 x 120, for the staff image placed at the same top as the
// treble clef: the staff's lines lie at rows 30, 40, 50, 60 and 70 and the F
// line, which the clef names, at row 40. The head is a ball on the F line;
// the stroke rises from it over the top line, swells round to the right and
// tapers down to the fourth space; two dots stand right of it, one in each
// space beside the F line. Rendered large and reduced to pure black and white.
#include <QPainterPath>

#include <vector>

#include "pictures.h"

namespace art {

namespace {

const std::vector<PenPoint> STROKE = {
    {5.5, 40.5, 1.0},  {5.8, 35.5, 1.1},  {8.2, 31.4, 1.3},  {12.5, 29.4, 1.5},  // up from the ball
    {17.0, 29.6, 1.9}, {20.6, 32.2, 2.3}, {22.2, 37.0, 2.6}, {21.8, 43.0, 2.7},  // round the top
    {19.8, 49.0, 2.5}, {16.5, 54.8, 2.1}, {12.2, 60.0, 1.6}, {7.8, 64.0, 1.1},   // down the tail
    {4.0, 66.8, 0.7},
};
const PenPoint BALL = {6.2, 40.5, 3.4};
const PenPoint DOTS[] = {{27.4, 35.5, 1.6}, {27.4, 45.5, 1.6}};

void drawStroke(QPainter& painter) {
  drawPenStroke(painter, STROKE);
  painter.drawEllipse(QPointF(BALL.x, BALL.y), BALL.radius, BALL.radius);
  for (const PenPoint& dot : DOTS) painter.drawEllipse(QPointF(dot.x, dot.y), dot.radius, dot.radius);
}

// The brace of the grand staff, 8 wide and as tall as the system from the
// treble staff's top line to the bass staff's bottom line: two bows meeting
// in a point at the middle, thick in their bellies and thin at the ends.
void drawBraceShape(QPainter& painter, int height) {
  const double m = height / 2.0;
  for (const double sign : {1.0, -1.0}) {
    // The upper bow, and the lower one mirrored about the middle.
    auto at = [&](double x, double y) { return QPointF(x, sign > 0 ? y : 2 * m - y); };
    QPainterPath bow;
    bow.moveTo(at(7.8, 0));
    bow.cubicTo(at(0.6, 0.1 * m), at(-0.4, 0.5 * m), at(1.4, 0.82 * m));
    bow.cubicTo(at(1.8, 0.9 * m), at(1.0, 0.97 * m), at(0.0, m));
    bow.cubicTo(at(3.6, 0.96 * m), at(6.2, 0.9 * m), at(5.6, 0.72 * m));
    bow.cubicTo(at(5.2, 0.4 * m), at(4.2, 0.1 * m), at(7.8, 0));
    painter.drawPath(bow);
    // A pen's tip at each thin end, so that the brace reaches both lines.
    painter.drawEllipse(at(6.9, 0.9), 1.0, 1.0);
  }
  // And at the point, where the two bows meet.
  painter.drawEllipse(QPointF(1.1, m), 1.15, 1.6);
}

}  // namespace

QImage drawBassClef() {
  QImage image = canvas(30, 120, WHITE);
  paintMask(image, renderMask(30, 120, 16, drawStroke), 0, 0, BLACK);
  return image;
}

QImage drawBrace() {
  constexpr int WIDTH = 8, HEIGHT = 121;
  QImage image = canvas(WIDTH, HEIGHT, WHITE);
  paintMask(image, renderMask(WIDTH, HEIGHT, 16, [](QPainter& painter) { drawBraceShape(painter, HEIGHT); }), 0,
            0, BLACK);
  return image;
}

}  // namespace art
