// Pixel-exact drawing helpers for the bitmap drawing program. Everything the
// pictures must hold to the pixel is set pixel by pixel; curved shapes are
// rendered large without antialiasing and reduced by majority coverage, so
// that the result is still a pure two-level mask.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace art {

// The colours the pictures use; all of them are in the standard 16-colour palette
// except the blue guide line's two shades.
inline constexpr QRgb BLACK = 0xFF000000;
inline constexpr QRgb WHITE = 0xFFFFFFFF;
inline constexpr QRgb MAROON = 0xFF800000;  // the bitmaps' dark red
inline constexpr QRgb GREEN_DARK = 0xFF008000;
inline constexpr QRgb OLIVE = 0xFF808000;
inline constexpr QRgb NAVY = 0xFF000080;
inline constexpr QRgb PURPLE = 0xFF800080;
inline constexpr QRgb TEAL = 0xFF008080;
inline constexpr QRgb SILVER = 0xFFC0C0C0;
inline constexpr QRgb GREY = 0xFF808080;
inline constexpr QRgb RED = 0xFFFF0000;
inline constexpr QRgb LIME = 0xFF00FF00;
inline constexpr QRgb YELLOW = 0xFFFFFF00;
inline constexpr QRgb BLUE = 0xFF0000FF;
inline constexpr QRgb FUCHSIA = 0xFFFF00FF;
inline constexpr QRgb AQUA = 0xFF00FFFF;

QImage canvas(int width, int height, QRgb fill);

// Inclusive pixel ranges, as the pictures are described.
void fillBox(QImage& image, int x0, int y0, int x1, int y1, QRgb colour);
void hLine(QImage& image, int x0, int x1, int y, QRgb colour);
void vLine(QImage& image, int x, int y0, int y1, QRgb colour);

// A picture written as rows of characters; each character is looked up in
// `palette`, and characters missing from it leave the pixel alone.
using Palette = std::initializer_list<std::pair<char, QRgb>>;
void drawRows(QImage& image, int x, int y, std::initializer_list<const char*> rows, Palette palette);

// A two-level mask of a shape drawn with QPainter in pixel coordinates.
struct Mask {
  int width = 0, height = 0;
  std::vector<bool> bits;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[size_t(y) * size_t(width) + size_t(x)];
  }
  void set(int x, int y, bool on) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[size_t(y) * size_t(width) + size_t(x)] = on;
  }
};

// Draws with `paint` (black on white, coordinates in pixels of the final
// image) at `scale` times the size and keeps the pixels more than half covered.
Mask renderMask(int width, int height, int scale, const std::function<void(QPainter&)>& paint);

// Sets every pixel of `mask` in `image`, shifted by (x, y).
void paintMask(QImage& image, const Mask& mask, int x, int y, QRgb colour);
// Paints `mask` filled with `body`, its edge pixels in `outline`: those with
// a pixel outside the mask within `thickness` (a disc; at 1 the 4-neighbours).
void paintOutlined(QImage& image, const Mask& mask, int x, int y, QRgb body, QRgb outline, int thickness = 1);

// A pen stroke of varying width through its points (a Catmull-Rom curve),
// drawn as a run of discs: each point holds the pen's half-width there.
struct PenPoint {
  double x, y, radius;
};
void drawPenStroke(QPainter& painter, const std::vector<PenPoint>& points);

// Writers. Two-colour pictures go out as 1-bit images (index 0 black, 1 white);
// 16-colour pictures with the standard palette; the rest as plain RGB.
bool saveMono(const QImage& image, const QString& path);
bool saveSixteenColours(const QImage& image, const QString& path);
bool saveRgb(const QImage& image, const QString& path);

}  // namespace art
