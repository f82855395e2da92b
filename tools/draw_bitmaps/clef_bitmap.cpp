// The treble clef, 30 x 120, drawn for the staff image placed at the same
// top: its lines lie at rows 30, 40, 50, 60 and 70. The clef is one pen
// stroke of varying width, from the ball at the foot up the spine to the top
// loop, down across the staff into the body and round the G line (row 60),
// rendered large and reduced to pure black and white.
#include <cmath>
#include <vector>

#include "pictures.h"

namespace art {

namespace {

// The stroke's centre line with the pen's half-width at each point.
const std::vector<PenPoint> STROKE = {
    {9.0, 79.5, 1.0},   {11.0, 82.6, 1.3},  {14.5, 82.0, 1.4},  {16.5, 78.0, 1.4},   // the hook at the foot
    {16.9, 70.0, 1.25}, {16.7, 60.0, 1.15}, {16.9, 50.0, 1.1},  {17.2, 40.0, 1.1},   // the spine
    {17.0, 30.0, 1.1},  {16.3, 22.0, 1.0},  {17.0, 16.3, 1.0},  {19.0, 14.2, 1.05},  // up to the top
    {21.3, 15.4, 1.2},  {22.2, 19.5, 1.4},  {21.0, 24.8, 1.7},  {17.5, 29.5, 2.1},   // the top loop
    {13.0, 35.0, 2.3},  {8.5, 41.5, 2.5},   {6.0, 49.0, 2.6},   {6.2, 57.0, 2.6},    // down the left
    {8.5, 64.5, 2.3},   {13.0, 69.5, 1.8},  {18.5, 70.6, 1.5},  {22.8, 67.0, 1.8},   // round the bottom
    {24.2, 61.0, 2.2},  {22.5, 54.5, 2.0},  {18.5, 51.5, 1.7},  {14.0, 52.5, 1.5},   // up the right
    {11.5, 57.0, 1.4},  {13.0, 61.5, 1.3},  {16.0, 62.0, 1.2},                       // the curl
};
const PenPoint BALL = {9.5, 78.5, 3.3};

void drawStroke(QPainter& painter) {
  drawPenStroke(painter, STROKE);
  painter.drawEllipse(QPointF(BALL.x, BALL.y), BALL.radius, BALL.radius);
}

}  // namespace

QImage drawClef() {
  QImage image = canvas(30, 120, WHITE);
  paintMask(image, renderMask(30, 120, 16, drawStroke), 0, 0, BLACK);
  return image;
}

}  // namespace art
