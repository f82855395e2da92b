// The roller's two arrow buttons, the volume slider's track and its knob.
#include "pictures.h"

namespace art {

namespace {

constexpr int ROLLER_WIDTH = 20;
constexpr int ROLLER_HEIGHT = 38;
constexpr int BUTTON_BOTTOM = 17;  // the up button's flat lower edge
constexpr int CLOSING_ROW = 15;    // the inner line's straight lower side

// The up button, shaped like a house: a 2-pixel point at columns 9..10 of row
// 0 that widens by a pixel on each side per row to the full width at row 9.
void drawUpButton(QImage& image, QRgb body) {
  for (int y = 0; y <= BUTTON_BOTTOM; ++y) {
    const int left = y < 9 ? 9 - y : 0;
    const int right = ROLLER_WIDTH - 1 - left;
    hLine(image, left, right, y, y == 0 || y == BUTTON_BOTTOM ? BLACK : body);
    image.setPixel(left, y, BLACK);
    image.setPixel(right, y, BLACK);
  }
  // The inner line keeps two body pixels to the slanted edges and one to the
  // straight sides and to the bottom.
  for (int y = 3; y < CLOSING_ROW; ++y) {
    const int left = y <= 10 ? 12 - y : 2;
    image.setPixel(left, y, MAROON);
    image.setPixel(ROLLER_WIDTH - 1 - left, y, MAROON);
  }
  hLine(image, 9, 10, 3, MAROON);
  hLine(image, 2, ROLLER_WIDTH - 3, CLOSING_ROW, MAROON);
}

}  // namespace

QImage drawRoller(QRgb body) {
  QImage image = canvas(ROLLER_WIDTH, ROLLER_HEIGHT, WHITE);
  drawUpButton(image, body);
  // The down button is the up button's mirror image.
  for (int y = 0; y <= BUTTON_BOTTOM; ++y)
    for (int x = 0; x < ROLLER_WIDTH; ++x) image.setPixel(x, ROLLER_HEIGHT - 1 - y, image.pixel(x, y));
  return image;
}

QImage drawVolumeTrack() {
  QImage image = canvas(20, 130, SILVER);
  hLine(image, 0, 19, 0, GREY);
  vLine(image, 0, 0, 129, GREY);
  vLine(image, 8, 13, 115, MAROON);
  fillBox(image, 9, 13, 10, 115, BLACK);
  vLine(image, 11, 13, 115, MAROON);
  // A tick every ten volume steps; volume 100, 50 and 0 in navy.
  for (int y = 14; y <= 114; y += 10) {
    const QRgb colour = (y == 14 || y == 64 || y == 114) ? NAVY : GREY;
    hLine(image, 2, 6, y, colour);
    hLine(image, 13, y == 14 ? 18 : 17, y, colour);
  }
  return image;
}

QImage drawVolumeKnob() {
  QImage image = canvas(12, 10, SILVER);
  hLine(image, 0, 10, 0, WHITE);
  vLine(image, 0, 0, 8, WHITE);
  vLine(image, 11, 0, 9, GREY);
  hLine(image, 0, 11, 9, GREY);
  fillBox(image, 1, 4, 10, 5, NAVY);
  return image;
}

}  // namespace art
