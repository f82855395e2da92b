// The names written on the white keys, and the digits the progress charts
// label their axes with: one two-colour strip of fixed cells, each name
// centred in its cell, black ink on white so that it can be ANDed onto a key
// of any shade. Every glyph is a pixel picture drawn here: at this size a
// font's outlines lose strokes, and pixel glyphs stay crisp when the window
// is shown at twice the size.
#include <string>
#include <vector>

#include "pictures.h"

namespace art {

namespace {

constexpr int NAME_CELL_WIDTH = 17;
constexpr int CELL_HEIGHT = 11;
constexpr int DIGIT_CELL_WIDTH = 6;
constexpr int BASELINE_ROW = 9;  // every glyph's lowest row
constexpr int GLYPH_GAP = 1;

// '#' is ink; every row of a glyph has the glyph's width.
struct PixelGlyph {
  const char* code;  // UTF-8
  std::vector<const char*> rows;
};

const PixelGlyph PIXEL_GLYPHS[] = {
    {"C", {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {"D", {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {"E", {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {"F", {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {"G", {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {"A", {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {"B", {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {"R", {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {"M", {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {"S", {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {"L", {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    // Lower case: five rows above the baseline, the i's dot and the l as tall
    // as the capitals.
    {"o", {".##.", "#..#", "#..#", "#..#", ".##."}},
    {"e", {".##.", "#..#", "####", "#...", ".###"}},
    {"a", {".##.", "...#", ".###", "#..#", ".###"}},
    {"i", {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}},
    {"l", {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {"0", {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {"1", {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {"2", {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {"3", {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {"4", {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {"5", {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {"6", {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {"7", {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {"8", {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {"9", {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {"ド", {"#..#.#", "#..#.#", "##....", "#.##..", "#...#.", "#.....", "#.....", "#.....", "#....."}},
    {"レ", {"#.....", "#.....", "#.....", "#....#", "#...#.", "#..#..", "#.#...", "##....", "#....."}},
    {"ミ", {"##....", "..##..", "......", ".##...", "...##.", "......", "#.....", ".###..", "....##"}},
    {"フ", {"######", ".....#", ".....#", "....#.", "....#.", "...#..", "..#...", ".#....", "#....."}},
    {"ァ", {"#####", "....#", "..##.", "..#..", ".#...", "#...."}},
    {"ソ", {".....#", "#....#", ".#...#", ".#..#.", "....#.", "...#..", "...#..", "..#...", "##...."}},
    {"ラ", {".####.", "......", "######", ".....#", ".....#", "....#.", "...#..", ".##...", "#....."}},
    {"シ", {"##....", "..#..#", ".....#", "##..#.", "..#.#.", "...#..", "..#...", ".#....", "#....."}},
    // The signs under a black key's name, as the staff draws them.
    {"♯", {".#.#.", "#####", ".#.#.", ".#.#.", "#####", ".#.#."}},
    {"♭", {"#...", "#...", "###.", "#..#", "#.#.", "##.."}},
};

const PixelGlyph* pixelGlyph(const std::string& code) {
  for (const PixelGlyph& glyph : PIXEL_GLYPHS)
    if (code == glyph.code) return &glyph;
  return nullptr;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> result;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    result.push_back(text.substr(i, length));
    i += length;
  }
  return result;
}

int glyphWidth(const PixelGlyph& glyph) { return int(std::string(glyph.rows[0]).size()); }

// The text centred in its cell, every glyph standing on the baseline.
void drawPixelText(QImage& image, int cellLeft, int cellWidth, const std::string& text) {
  std::vector<const PixelGlyph*> glyphs;
  int width = -GLYPH_GAP;
  for (const std::string& c : characters(text))
    if (const PixelGlyph* glyph = pixelGlyph(c)) {
      glyphs.push_back(glyph);
      width += glyphWidth(*glyph) + GLYPH_GAP;
    }
  int x = cellLeft + (cellWidth - width) / 2;
  for (const PixelGlyph* glyph : glyphs) {
    const int top = BASELINE_ROW + 1 - int(glyph->rows.size());
    for (size_t row = 0; row < glyph->rows.size(); ++row)
      for (int column = 0; glyph->rows[row][column] != '\0'; ++column)
        if (glyph->rows[row][column] == '#') image.setPixel(x + column, top + int(row), BLACK);
    x += glyphWidth(*glyph) + GLYPH_GAP;
  }
}

}  // namespace

QImage drawKeyNames() {
  const char* names[] = {"C",  "D",  "E",  "F",  "G", "A",  "B",    "C2", "C3", "C4",
                         "C5", "C6", "C7", "ド", "レ", "ミ", "ファ", "ソ", "ラ", "シ"};
  const int nameCells = int(std::size(names));
  constexpr int DIGITS = 10;
  QImage image = canvas(nameCells * NAME_CELL_WIDTH + DIGITS * DIGIT_CELL_WIDTH, CELL_HEIGHT, WHITE);
  for (int cell = 0; cell < nameCells; ++cell) drawPixelText(image, cell * NAME_CELL_WIDTH, NAME_CELL_WIDTH, names[cell]);
  // Digits sit at the left of their cells, so that numbers set with a fixed
  // advance keep one blank column between them.
  for (int d = 0; d < DIGITS; ++d)
    drawPixelText(image, nameCells * NAME_CELL_WIDTH + d * DIGIT_CELL_WIDTH, DIGIT_CELL_WIDTH - 1,
                  std::string(1, char('0' + d)));
  return image;
}

QImage drawBlackKeyNames() {
  // Cells of 13 x 18, the black keys' width: the name above, its sharp or
  // flat under it. Letters with a sharp, letters with a flat, then the
  // solfege names with each.
  constexpr int CELL_WIDTH = 13, HEIGHT = 18, SIGN_TOP = 10;
  const char* names[] = {"C", "D", "E", "F", "G", "A", "B", "ド", "レ", "ミ", "ファ", "ソ", "ラ", "シ"};
  QImage image = canvas(int(std::size(names)) * 2 * CELL_WIDTH, HEIGHT, WHITE);
  int cell = 0;
  for (int script = 0; script < 2; ++script)
    for (const char* sign : {"♯", "♭"})
      for (int step = 0; step < 7; ++step, ++cell) {
        drawPixelText(image, cell * CELL_WIDTH, CELL_WIDTH, names[script * 7 + step]);
        QImage signImage = canvas(CELL_WIDTH, CELL_HEIGHT, WHITE);
        drawPixelText(signImage, 0, CELL_WIDTH, sign);
        for (int y = 0; y + SIGN_TOP < HEIGHT && y < CELL_HEIGHT; ++y)
          for (int x = 0; x < CELL_WIDTH; ++x)
            if (signImage.pixel(x, y) == BLACK) image.setPixel(cell * CELL_WIDTH + x, SIGN_TOP + y - 3, BLACK);
      }
  return image;
}

QImage drawLatinSolfegeNames() {
  // Movable do as Europe spells it, Sol and Si: the names a learner who reads
  // no Japanese meets in most method books outside the English-speaking world.
  const char* names[] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
  const int cells = int(std::size(names));
  QImage image = canvas(cells * NAME_CELL_WIDTH, CELL_HEIGHT, WHITE);
  for (int cell = 0; cell < cells; ++cell) drawPixelText(image, cell * NAME_CELL_WIDTH, NAME_CELL_WIDTH, names[cell]);
  return image;
}

}  // namespace art
