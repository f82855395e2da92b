// Texts the view shows in its back buffer, drawn by Qt in the menus' font.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/platform.h"

namespace platform {

namespace {

// Renders a text with Qt into a temporary image, then copies it pixel by pixel into the raster
// that is returned; colourOf turns the raster's colours into Qt's.
QColor colourOf(Pixel pixel) { return QColor(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)); }

}  // namespace

Image drawTextPicture(const std::string& utf8Text, int width, int height, Pixel ink, Pixel paper) {
  Image picture(width, height, paper);
  if (picture.empty()) return picture;
  QImage drawn(width, height, QImage::Format_RGB32);
  drawn.fill(colourOf(paper));
  {
    // The block ends the painter before the pixels are read.
    QPainter painter(&drawn);
    painter.setFont(QApplication::font());
    painter.setPen(colourOf(ink));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8(utf8Text));
  }
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    // Qt's RGB32 has 0xFF on top, the raster 0: 0xFF102030 becomes 0x102030.
    for (int x = 0; x < width; ++x) picture.at(x, y) = Pixel(row[x] & 0xFFFFFF);
  }
  return picture;
}

}  // namespace platform
