// The five-octave keyboard, released, with its black keys pressed and with its
// white keys pressed. A key highlight copies a whole vertical strip from one of
// the three, so they differ only inside the keys they show pressed.
#include "pictures.h"

namespace art {

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 130;
constexpr int WHITE_KEYS = 36;
constexpr int KEY_WIDTH = 20;
constexpr int OCTAVE_WIDTH = 140;
constexpr int BLACK_KEY_WIDTH = 13;
constexpr int BLACK_KEY_OFFSETS[] = {13, 33, 73, 93, 113};
constexpr int BLACK_KEY_LAST_ROW = 82;  // one pixel narrower on each side
constexpr int BOTTOM_ROW = 127;         // where the white keys' corners are cut

// Every black key's left column; the sixth octave is C7 alone.
std::vector<int> blackKeyLefts() {
  std::vector<int> lefts;
  for (int octave = 0; octave < 5; ++octave)
    for (int offset : BLACK_KEY_OFFSETS) lefts.push_back(octave * OCTAVE_WIDTH + offset);
  return lefts;
}

void drawBlackKey(QImage& image, int left) {
  fillBox(image, left, 2, left + BLACK_KEY_WIDTH - 1, BLACK_KEY_LAST_ROW - 1, BLACK);
  hLine(image, left + 1, left + BLACK_KEY_WIDTH - 2, BLACK_KEY_LAST_ROW, BLACK);
}

// The white keys' rows end at `bottomRow`, whose outermost pixels are cut.
void drawWhiteKeys(QImage& image, int bottomRow) {
  fillBox(image, 0, 0, WIDTH - 1, 1, NAVY);
  fillBox(image, 0, 2, WIDTH - 1, HEIGHT - 1, BLACK);
  for (int k = 0; k < WHITE_KEYS; ++k) {
    const int left = k == 0 ? 1 : k * KEY_WIDTH;  // column 0 is the keyboard's left edge
    const int right = k * KEY_WIDTH + KEY_WIDTH - 2;
    fillBox(image, left, 2, right, bottomRow - 1, WHITE);
    hLine(image, left + 1, right - 1, bottomRow, WHITE);
  }
}

QImage keyboard(int bottomRow) {
  QImage image = canvas(WIDTH, HEIGHT, WHITE);
  drawWhiteKeys(image, bottomRow);
  for (int left : blackKeyLefts()) drawBlackKey(image, left);
  return image;
}

bool isWhite(const QImage& image, int x, int y) { return image.valid(x, y) && image.pixel(x, y) == WHITE; }
bool isBlack(const QImage& image, int x, int y) { return image.valid(x, y) && image.pixel(x, y) == BLACK; }

}  // namespace

QImage drawKeyboard() { return keyboard(BOTTOM_ROW); }

QImage drawKeyboardBlackPressed() {
  QImage image = drawKeyboard();
  // A pressed black key shows a silver rim round its sides and lower end.
  for (int left : blackKeyLefts()) {
    const int right = left + BLACK_KEY_WIDTH - 1;
    vLine(image, left, 2, 80, SILVER);
    vLine(image, right, 2, 80, SILVER);
    image.setPixel(left + 1, 80, SILVER);
    image.setPixel(right - 1, 80, SILVER);
    hLine(image, left, right, 81, SILVER);
    hLine(image, left + 1, right - 1, BLACK_KEY_LAST_ROW, SILVER);
  }
  return image;
}

QImage drawKeyboardWhitePressed() {
  // A pressed white key goes one row deeper, and a grey line just inside its
  // outline along the separators and under the black keys shows it sunk.
  const QImage deeper = keyboard(BOTTOM_ROW + 1);
  QImage image = deeper;
  for (int y = 2; y <= BOTTOM_ROW; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      if (!isWhite(deeper, x, y)) continue;
      const bool besideBlack = isBlack(deeper, x - 1, y) || isBlack(deeper, x + 1, y);
      const bool underBlackKey = y > 2 && isBlack(deeper, x, y - 1);
      if (besideBlack || underBlackKey) image.setPixel(x, y, GREY);
    }
  return image;
}

}  // namespace art
