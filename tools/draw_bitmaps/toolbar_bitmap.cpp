// The toolbar's strip of 18 button pictures, 30 x 34 each, on the silver of
// the button face, in the standard 16 colours.
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "pictures.h"

namespace art {

namespace {

constexpr int IMAGE_WIDTH = 30;
constexpr int IMAGE_HEIGHT = 34;
// PICTURES has this length: one entry too many does not compile, while one too few would leave a
// null pointer for drawToolbar to call.
constexpr int IMAGES = 18;

using Picture = void (*)(QImage&);

// The white box goes down first, the corner is then cleared out of it, and the outline comes last
// so that it lies over both.
void newSheet(QImage& p) {
  // A sheet with its top-right corner folded down.
  fillBox(p, 7, 7, 22, 26, WHITE);
  // Row 7 clears columns 18 to 22 and row 11 only column 22, so the cleared triangle stays just
  // right of the diagonal drawn below. Silver is also the ground, so the corner looks cut away.
  for (int y = 7; y < 12; ++y) hLine(p, 18 + (y - 7), 22, y, SILVER);
  vLine(p, 7, 7, 26, BLACK);
  hLine(p, 7, 22, 26, BLACK);
  hLine(p, 7, 17, 7, BLACK);
  vLine(p, 22, 12, 26, BLACK);
  // From (17, 7), where the top edge stops, to (22, 12), where the right edge starts; this closes
  // the outline across the cut corner.
  for (int i = 0; i <= 5; ++i) p.setPixel(17 + i, 7 + i, BLACK);
  // These two lines meet at (17, 12) and make the folded flap a triangle with the diagonal.
  vLine(p, 17, 7, 12, BLACK);
  hLine(p, 17, 22, 12, BLACK);
}

// Sixteen columns by twenty rows from (7, 7), so it fills the same box as the sheet. The dot is in
// this palette and paints white.
void eraser(QImage& p) {
  drawRows(p, 7, 7,
           {
               "..############..",
               ".#............#.",
               "#..............#",
               "#..............#",
               "#..............#",
               "#..............#",
               "################",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "#bbbbb....bbbbb#",
               "################",
           },
           {{'#', BLACK}, {'.', WHITE}, {'b', BLUE}});
}

void undo(QImage& p) {
  // A dotted arc turning anticlockwise from the bottom middle, up the right
  // side and over the top, down the left into an arrowhead pointing down
  // and to the left.
  int dot = 0, lastX = -1, lastY = -1;
  // Far more steps than the arc has pixels, so none is jumped over. Steps that round to the pixel
  // before are skipped, which keeps the count in `dot` one per pixel and the dots evenly spaced.
  for (int step = 0; step <= 600; ++step) {
    // Rows grow downwards, so 90 degrees is the bottom and a falling angle turns anticlockwise on
    // the screen. Step 0 gives (16, 24); step 600 is at -195 degrees and gives (9, 20).
    const double angle = (90.0 - 285.0 * step / 600.0) * std::numbers::pi / 180.0;
    const int x = int(std::lround(16.0 + 7.0 * std::cos(angle)));
    const int y = int(std::lround(18.0 + 6.0 * std::sin(angle)));
    if (x == lastX && y == lastY) continue;
    if (dot++ % 2 == 0) p.setPixel(x, y, BLUE);
    lastX = x;
    lastY = y;
  }
  // A right-angled triangle with its corner at (6, 24): row 18 has one pixel and row 24 has seven.
  // The arc's last point, (9, 20), touches its slanted side.
  for (int row = 0; row < 7; ++row) hLine(p, 6, 6 + row, 18 + row, BLUE);
}

void wholeNote(QImage& p) { paintMask(p, noteHead(HeadKind::Whole), 9, 17, BLACK); }

// The head fills columns 9 to 20, so the stem stands right beside it in column 21. It ends in row
// 21, one above the head's middle row, 18 + 4.
void stemmedNote(QImage& p, HeadKind kind) {
  paintMask(p, noteHead(kind), 9, 18, BLACK);
  vLine(p, 21, 5, 21, BLACK);
}

void halfNote(QImage& p) { stemmedNote(p, HeadKind::Open); }
void quarterNote(QImage& p) { stemmedNote(p, HeadKind::Filled); }

// Leaves the silver ground as it is. The entry still takes a place in PICTURES, so the pictures
// after it keep their positions.
void blank(QImage&) {}

// A triangle pointing right: column 11 runs from row 7 to 27, and each further column loses a
// pixel at both ends until column 21 has only row 17.
void play(QImage& p) {
  for (int column = 0; column <= 10; ++column) vLine(p, 11 + column, 7 + column, 27 - column, LIME);
}

void stop(QImage& p) { fillBox(p, 9, 12, 20, 21, BLACK); }

// The picture is an exclamation mark: a tapering stroke of twelve rows, two empty rows and a dot
// of four.
void check(QImage& p) {
  drawRows(p, 12, 8,
           {
               ".####.",
               "######",
               "######",
               "######",
               "######",
               "######",
               ".####.",
               ".####.",
               ".####.",
               "..##..",
               "..##..",
               "..##..",
               "......",
               "......",
               ".####.",
               "######",
               "######",
               ".####.",
           },
           {{'#', MAROON}});
}

// Four staff lines with a yellow pencil lying across their right part. The
// pencil runs along the diagonal x - y = 12: `across` measures the distance
// from that axis, `along` the distance up the pencil from its point.
void staffWithPencil(QImage& p) {
  // The box stops one row inside the outer lines, which are at rows 2 and 11.
  fillBox(p, 2, 3, 26, 10, WHITE);
  for (int y = 2; y <= 11; y += 3) hLine(p, 2, 26, y, BLACK);
  constexpr int BACK_END = 20, POINT = 36, SHARPENED = 30;  // in x + y
  Mask pencil{IMAGE_WIDTH, IMAGE_HEIGHT, std::vector<bool>(IMAGE_WIDTH * IMAGE_HEIGHT, false)};
  for (int y = 0; y < IMAGE_HEIGHT; ++y)
    for (int x = 0; x < IMAGE_WIDTH; ++x) {
      const int across = std::abs(x - y - 12), along = x + y;
      // Full width up to 30, then narrowing to nothing at 36. At x + y = 33 the half width is (36
      // - 33) / 2 = 1, which takes in (22, 11) and (23, 10); the point itself is (24, 12).
      const int halfWidth = along <= SHARPENED ? 3 : (POINT - along) / 2;
      pencil.set(x, y, along >= BACK_END && along <= POINT && across <= halfWidth);
    }
  paintOutlined(p, pencil, 0, 0, YELLOW, BLACK);
  // Colours the sharpened end. Only yellow pixels change, so the black outline survives, but any
  // yellow drawn earlier beyond the same diagonal would change too: the pencil has to come before
  // other yellow parts.
  for (int y = 0; y < IMAGE_HEIGHT; ++y)
    for (int x = 0; x < IMAGE_WIDTH; ++x)
      if (p.pixel(x, y) == YELLOW && x + y > SHARPENED) p.setPixel(x, y, MAROON);
}

void octave(QImage& p) {
  fillBox(p, 2, 17, 26, 31, WHITE);
  hLine(p, 2, 26, 17, BLACK);
  hLine(p, 2, 26, 31, BLACK);
  // Seven white keys share 24 columns, so the separators are at 2 + 24 * i / 7, rounded, and the
  // gaps alternate between 3 and 4.
  for (int x : {2, 5, 9, 12, 16, 19, 23, 26}) vLine(p, x, 17, 31, BLACK);
  // Each black key covers a separator and the column to its left. The separator at 12 has none, as
  // between E and F.
  for (int x : {4, 8, 15, 18, 22}) fillBox(p, x, 18, x + 1, 25, BLACK);
}

void keyboardMode(QImage& p) {
  staffWithPencil(p);
  octave(p);
}

// A disc of radius 9 round (14, 17). The limit is 90 and not 81 so that each side ends in a flat
// run of seven pixels (9 * 9 + 3 * 3 = 90) instead of a single one.
void record(QImage& p) {
  for (int y = 8; y <= 26; ++y)
    for (int x = 5; x <= 23; ++x)
      if ((x - 14) * (x - 14) + (y - 17) * (y - 17) <= 90) p.setPixel(x, y, RED);
}

void hearingMode(QImage& p) {
  staffWithPencil(p);
  drawRows(p, 3, 17,
           {
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               ".....#",
               "..####",
               ".##..#",
               "#....#",
               "#...#.",
               ".###..",
           },
           {{'#', BLACK}});
  // Two arches, the one inside the other, like the sound spreading.
  drawRows(p, 11, 18,
           {
               ".....#####.....",
               "...##.....##...",
               "..#.........#..",
               ".#...........#.",
               ".#...#####...#.",
               "#..##.....##..#",
               "#.#.........#.#",
               "..#.........#..",
           },
           {{'#', BLACK}});
}

void gameMode(QImage& p) {
  drawRows(p, 6, 5,
           {
               "...###",
               "..#yy#",
               ".#yy##############",
               "#yyyyyyyyyyyyyyyy#",
               ".#################",
           },
           {{'#', BLACK}, {'y', YELLOW}});
  // Five staff lines at rows 13 to 25. The heads are five rows tall and start at rows 17 and 20,
  // so their middles lie on the lines at 19 and 22.
  fillBox(p, 2, 14, 27, 24, WHITE);
  for (int y = 13; y <= 25; y += 3) hLine(p, 2, 27, y, BLACK);
  const char* const head[] = {".####.", "#....#", "#....#", "#....#", ".####."};
  drawRows(p, 8, 17, {head[0], head[1], head[2], head[3], head[4]}, {{'#', BLACK}});
  drawRows(p, 17, 20, {head[0], head[1], head[2], head[3], head[4]}, {{'#', BLACK}});
}

void help(QImage& p) {
  const Mask mark = renderMask(IMAGE_WIDTH, IMAGE_HEIGHT, 16, [](QPainter& painter) {
    // The hook: a thick arc from the left over the top, round to the middle,
    // then a short neck; the dot below.
    QPainterPath hook;
    const QRectF bowl(8.5, 8.5, 12.0, 12.0);
    // Angles count anticlockwise from three o'clock. The arc starts at the left, a little below
    // the middle, and sweeps 270 degrees clockwise to -75, just right of the bottom.
    hook.arcMoveTo(bowl, 195);
    hook.arcTo(bowl, 195, -270);
    hook.lineTo(14.5, 23.0);
    QPainterPathStroker pen;
    pen.setWidth(5.0);
    // The neck ends at 23 and the dot begins at 25.1. A round cap would reach 2.5 further, to
    // 25.5, and close that gap.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = pen.createStroke(hook);
    QPainterPath dot;
    dot.addEllipse(QPointF(14.5, 28.0), 2.9, 2.9);
    painter.drawPath(shape.united(dot));
  });
  paintOutlined(p, mark, 0, 0, YELLOW, BLACK);
}

// The frame is drawn first and the leaf over its left half. The leaf's rows reach 30, two below
// the frame, and its dots paint silver, which wipes the frame's bottom edge from columns 8 and 9.
void exitDoor(QImage& p) {
  fillBox(p, 8, 6, 23, 28, BLACK);
  fillBox(p, 9, 7, 22, 27, NAVY);
  // The leaf swings towards the viewer: its free edge drops below the frame.
  drawRows(p, 8, 6,
           {
               "##",
               "#b##",
               "#bbb##",
               "#bbbbb##",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbb+b#",
               "#bbb+++#",
               "#bbbb+b#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "#bbbbbb#",
               "##bbbbb#",
               "..##bbb#",
               "....##b#",
               "......##",
           },
           {{'#', BLACK}, {'b', BLUE}, {'+', GREY}, {'.', SILVER}});
}

// The position here is the position in the strip: keyboardMode is entry 11, so it starts at column
// 330. Moving an entry moves its picture.
const Picture PICTURES[IMAGES] = {
    newSheet, eraser, undo,  wholeNote, halfNote,     quarterNote, blank,       play, stop,
    check,    blank,  keyboardMode, record, hearingMode, gameMode,  blank,       help, exitDoor,
};

}  // namespace

// Each picture is drawn on a canvas of its own and then copied, so it can use coordinates from 0,
// cannot spill into its neighbour, and starts without another picture's yellow.
QImage drawToolbar() {
  QImage strip = canvas(IMAGE_WIDTH * IMAGES, IMAGE_HEIGHT, SILVER);
  for (int n = 0; n < IMAGES; ++n) {
    QImage picture = canvas(IMAGE_WIDTH, IMAGE_HEIGHT, SILVER);
    PICTURES[n](picture);
    for (int y = 0; y < IMAGE_HEIGHT; ++y)
      for (int x = 0; x < IMAGE_WIDTH; ++x) strip.setPixel(n * IMAGE_WIDTH + x, y, picture.pixel(x, y));
  }
  return strip;
}

}  // namespace art
