// Bitmap resources: PNG files embedded with Qt's resource system, decoded by
// Qt into the program's raster type.
#include <QImage>
#include <map>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

Image decode(const char* resourceName) {
  QImage decoded(QString(":/resources/%1.png").arg(QString::fromLatin1(resourceName)));
  if (decoded.isNull()) return {};
  const bool twoColour = decoded.depth() == 1 || (decoded.colorCount() > 0 && decoded.colorCount() <= 2);
  decoded = decoded.convertToFormat(QImage::Format_RGB32);
  Image image(decoded.width(), decoded.height());
  for (int y = 0; y < decoded.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
    for (int x = 0; x < decoded.width(); ++x) image.at(x, y) = line[x] & 0x00FFFFFFu;
  }
  if (twoColour) toBlackAndWhite(image);
  return image;
}

}  // namespace

const Image& loadBitmap(const char* resourceName) {
  // Decoded once per name: the pixels never change and the view draws the
  // same bitmaps on every redraw.
  static std::map<std::string, Image> cache;
  auto it = cache.find(resourceName);
  if (it == cache.end()) it = cache.emplace(resourceName, decode(resourceName)).first;
  return it->second;
}

const IndexedImage& loadIndexedBitmap(const char* resourceName) {
  // The full-colour decoding is made for the moment only, never kept.
  static std::map<std::string, IndexedImage> cache;
  auto it = cache.find(resourceName);
  if (it == cache.end()) it = cache.emplace(resourceName, indexedCopy(decode(resourceName))).first;
  return it->second;
}

}  // namespace platform
