/*
 * Draws pictures pixel by pixel in memory and writes them as PNG files. Boxes and lines come down
 * to one clipped fill, while curved shapes pass through an oversized rendering that becomes a
 * Mask, which is then painted in one colour or with an outline. Pen strokes are meant to be drawn
 * inside that rendering's callback. The two palette writers check each pixel and refuse the
 * picture before any file is written if a colour does not fit.
 */
#include "canvas.h"

#include <QColor>
#include <QList>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace art {

QImage canvas(int width, int height, QRgb fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Both ends count: columns 1 to 10 and rows 4 to 5 give 20 pixels. Parts outside the image are
// clipped, and a reversed range draws nothing.
void fillBox(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (image.valid(x, y)) image.setPixel(x, y, colour);
}

void hLine(QImage& image, int x0, int x1, int y, QRgb colour) { fillBox(image, x0, y, x1, y, colour); }

void vLine(QImage& image, int x, int y0, int y1, QRgb colour) { fillBox(image, x, y0, x, y1, colour); }

// Rows may differ in length, since each ends at its own terminator. Should a key occur twice in
// the palette, the later colour wins.
void drawRows(QImage& image, int x, int y, std::initializer_list<const char*> rows, Palette palette) {
  int row = 0;
  for (const char* text : rows) {
    for (int column = 0; text[column] != '\0'; ++column)
      for (const auto& [key, colour] : palette)
        if (key == text[column] && image.valid(x + column, y + row)) image.setPixel(x + column, y + row, colour);
    ++row;
  }
}

Mask renderMask(int width, int height, int scale, const std::function<void(QPainter&)>& paint) {
  QImage large(width * scale, height * scale, QImage::Format_Grayscale8);
  large.fill(255);
  {
    // The painter lives in its own block so that painting has ended before the samples are read.
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The callback draws in final pixel coordinates; at scale 16 one unit covers 16 samples.
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    paint(painter);
  }
  Mask mask{width, height, std::vector<bool>(size_t(width) * size_t(height), false)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int covered = 0;
      for (int j = 0; j < scale; ++j) {
        const uchar* line = large.constScanLine(y * scale + j);
        for (int i = 0; i < scale; ++i) covered += line[x * scale + i] < 128 ? 1 : 0;
      }
      // Exactly half is not enough: at scale 16 a pixel has 256 samples and needs 129 of them
      // dark.
      mask.set(x, y, 2 * covered > scale * scale);
    }
  return mask;
}

void paintMask(QImage& image, const Mask& mask, int x, int y, QRgb colour) {
  for (int j = 0; j < mask.height; ++j)
    for (int i = 0; i < mask.width; ++i)
      if (mask.at(i, j) && image.valid(x + i, y + j)) image.setPixel(x + i, y + j, colour);
}

namespace {

// Mask::at answers false beyond its bounds, so a shape touching the mask's border is outlined
// there too. At thickness 1 a diagonal neighbour is left out, as 1 + 1 exceeds 1; at 2 it counts.
bool nearOutside(const Mask& mask, int i, int j, int thickness) {
  for (int dy = -thickness; dy <= thickness; ++dy)
    for (int dx = -thickness; dx <= thickness; ++dx)
      if (dx * dx + dy * dy <= thickness * thickness && !mask.at(i + dx, j + dy)) return true;
  return false;
}

}  // namespace

void paintOutlined(QImage& image, const Mask& mask, int x, int y, QRgb body, QRgb outline, int thickness) {
  for (int j = 0; j < mask.height; ++j)
    for (int i = 0; i < mask.width; ++i) {
      if (!mask.at(i, j) || !image.valid(x + i, y + j)) continue;
      // The outline replaces the shape's own edge pixels, so the shape does not grow.
      image.setPixel(x + i, y + j, nearOutside(mask, i, j, thickness) ? outline : body);
    }
}

namespace {

// A colour's position here is the index stored in the file, so reordering changes the pixel data.
const QList<QRgb> STANDARD_PALETTE = {BLACK,  MAROON, GREEN_DARK, OLIVE, NAVY, PURPLE,  TEAL, SILVER,
                                      GREY,   RED,    LIME,       YELLOW, BLUE, FUCHSIA, AQUA, WHITE};

bool save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", path.toLocal8Bit().constData());
  return false;
}

}  // namespace

bool saveMono(const QImage& image, const QString& path) {
  QImage mono(image.size(), QImage::Format_Mono);
  mono.setColorTable({BLACK, WHITE});
  mono.fill(1);  // defines the row padding bits too, so that the files come out the same each time
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y) | 0xFF000000;
      if (p != BLACK && p != WHITE) {
        std::fprintf(stderr, "draw_bitmaps: %s has a pixel that is neither black nor white at (%d, %d)\n",
                     path.toLocal8Bit().constData(), x, y);
        return false;
      }
      mono.setPixel(x, y, p == BLACK ? 0 : 1);
    }
  return save(mono, path);
}

bool saveSixteenColours(const QImage& image, const QString& path) {
  // A picture with a see-through ground keeps it as one more palette entry;
  // the others are stored exactly as before.
  const bool seeThrough = image.hasAlphaChannel();
  QList<QRgb> palette = STANDARD_PALETTE;
  // The see-through entry follows the 16 standard ones, at index 16.
  const qsizetype clear = palette.size();
  if (seeThrough) palette.append(qRgba(0, 0, 0, 0));
  QImage indexed(image.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Stays -1 for an unknown colour and for partly transparent pixels, which have no palette
      // entry.
      qsizetype index = -1;
      if (!seeThrough || qAlpha(p) == 255)
        index = STANDARD_PALETTE.indexOf(p | 0xFF000000);
      else if (qAlpha(p) == 0)
        index = clear;
      if (index < 0) {
        std::fprintf(stderr, "draw_bitmaps: %s has a colour outside the 16-colour palette at (%d, %d)\n",
                     path.toLocal8Bit().constData(), x, y);
        return false;
      }
      indexed.setPixel(x, y, uint(index));
    }
  return save(indexed, path);
}

bool saveRgb(const QImage& image, const QString& path) { return save(image.convertToFormat(QImage::Format_RGB32), path); }

}  // namespace art

namespace art {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
  return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

}  // namespace

// Fewer than two points draw nothing, since there is no segment.
void drawPenStroke(QPainter& painter, const std::vector<PenPoint>& points) {
  const int last = int(points.size()) - 1;
  for (int i = 0; i < last; ++i) {
    // The end points stand in for their missing neighbours, which keeps the indexes in range.
    const PenPoint& p0 = points[size_t(std::max(i - 1, 0))];
    const PenPoint& p1 = points[size_t(i)];
    const PenPoint& p2 = points[size_t(i + 1)];
    const PenPoint& p3 = points[size_t(std::min(i + 2, last))];
    // Close enough to leave no gaps: a 10-pixel segment at scale 16 spans 160 samples, under one
    // per step on average.
    constexpr int STEPS = 200;
    for (int s = 0; s <= STEPS; ++s) {
      const double t = double(s) / STEPS;
      const QPointF centre(catmullRom(p0.x, p1.x, p2.x, p3.x, t), catmullRom(p0.y, p1.y, p2.y, p3.y, t));
      // Blended linearly, so the width stays between the two points' values where a cubic could
      // overshoot.
      const double radius = p1.radius + (p2.radius - p1.radius) * t;
      painter.drawEllipse(centre, radius, radius);
    }
  }
}

}  // namespace art
