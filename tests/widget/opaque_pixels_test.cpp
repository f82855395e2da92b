// What the program shows of its raster is opaque: a Wayland window's backing
// store keeps the alpha byte that an X11 window ignores, so a pixel left
// transparent there shows as a hole. The main window and the record's charts
// are rendered into premultiplied ARGB, as Wayland's backing store is.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "platform/qt/opaque_image.h"
#include "settings/progress_history.h"
#include "shell_fixture.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;

namespace {

QImage renderedAsOnWayland(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget->render(&image);
  return image;
}

QImage drawnAsOnWayland(const QPixmap& pixmap) {
  QImage image(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, pixmap);
  return image;
}

// The first pixel that is not fully opaque, as "(x, y) alpha a", or empty.
QString firstSeeThroughPixel(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 255)
        return QString("(%1, %2) alpha %3").arg(x).arg(y).arg(qAlpha(image.pixel(x, y)));
  return {};
}

}  // namespace

class OpaquePixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }

  void aCopyKeepsTheColoursAndClipsToTheRaster();
  void aPaintInBandsShowsEveryPixelOfTheAreaOnly();
  void theMainWindowIsOpaqueWithItsColours();
  void theRecordsChartsAreOpaque();

 private:
  shell_test::StartedProgram program;
};

void OpaquePixelsTest::aCopyKeepsTheColoursAndClipsToTheRaster() {
  Image raster(3, 2);
  raster.at(0, 0) = rgb(0x12, 0x34, 0x56);
  raster.at(2, 0) = rgb(255, 255, 255);
  raster.at(1, 1) = rgb(208, 240, 0);
  struct Case {
    QRect area;
    QSize size;
    QPoint probe;  // in the raster
  } cases[] = {
      {{0, 0, 3, 2}, {3, 2}, {0, 0}},
      {{1, 1, 5, 5}, {2, 1}, {1, 1}},    // runs past the right and bottom edges
      {{-1, -1, 4, 2}, {3, 1}, {2, 0}},  // starts before the left and top edges
  };
  QImage target;
  for (const Case& c : cases) {
    platform::copyOpaque(raster, c.area, target);
    QCOMPARE(target.size(), c.size);
    QCOMPARE(target.format(), QImage::Format_RGB32);
    const QRect clipped = c.area & QRect(0, 0, 3, 2);
    const QPoint at = c.probe - clipped.topLeft();
    // The raw word, not QImage::pixel(), which sets the top byte itself.
    const Pixel word = reinterpret_cast<const Pixel*>(target.constScanLine(at.y()))[at.x()];
    QCOMPARE(word, raster.at(c.probe.x(), c.probe.y()) | 0xFF000000u);
  }
  const QImage whole = platform::opaqueImage(raster);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      QCOMPARE(reinterpret_cast<const Pixel*>(whole.constScanLine(y))[x], raster.at(x, y) | 0xFF000000u);
}

void OpaquePixelsTest::aPaintInBandsShowsEveryPixelOfTheAreaOnly() {
  // Taller than two bands and not a whole number of them, every pixel its own.
  Image raster(7, 2 * platform::PAINT_BAND_ROWS + 5);
  for (int y = 0; y < raster.height; ++y)
    for (int x = 0; x < raster.width; ++x) raster.at(x, y) = rgb(x * 30, y, 255 - y);
  const QRect areas[] = {
      {0, 0, 7, raster.height},                    // the whole raster
      {2, platform::PAINT_BAND_ROWS - 3, 3, 9},    // across a band's edge
      {5, raster.height - 4, 6, 10},               // past the right and bottom edges
      {-2, -3, 4, 2 * platform::PAINT_BAND_ROWS},  // before the left and top edges
  };
  constexpr QRgb UNTOUCHED = 0x00ABCDEFu;
  for (const QRect& area : areas) {
    QImage screen(raster.width, raster.height, QImage::Format_ARGB32_Premultiplied);
    screen.fill(UNTOUCHED);
    QImage band;
    {
      QPainter painter(&screen);
      platform::drawOpaque(painter, raster, area, band);
    }
    QVERIFY(band.height() <= platform::PAINT_BAND_ROWS);
    for (int y = 0; y < raster.height; ++y)
      for (int x = 0; x < raster.width; ++x) {
        const QRgb shown = reinterpret_cast<const QRgb*>(screen.constScanLine(y))[x];
        const QRgb expected = area.contains(x, y) ? raster.at(x, y) | 0xFF000000u : UNTOUCHED;
        if (shown != expected)
          QFAIL(qPrintable(QString("area (%1, %2) %3x%4: pixel (%5, %6) is %7, not %8")
                               .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                               .arg(x).arg(y).arg(shown, 8, 16, QChar('0')).arg(expected, 8, 16, QChar('0'))));
      }
  }
}

void OpaquePixelsTest::theMainWindowIsOpaqueWithItsColours() {
  const QImage shown = renderedAsOnWayland(mainWindow());
  QCOMPARE(firstSeeThroughPixel(shown), QString());
  // The colours are the raster's: the keyboard mode's status line, the
  // staff's white ground and its bottom line.
  QCOMPARE(shown.pixelColor(30, 260), QColor(208, 240, 0));
  QCOMPARE(shown.pixelColor(330, 153), QColor(255, 255, 255));
  QCOMPARE(shown.pixelColor(330, 148), QColor(0, 0, 0));
}

void OpaquePixelsTest::theRecordsChartsAreOpaque() {
  QVERIFY(appendProgress({"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 2, 60, 0}));
  QStringList seeThrough;
  int charts = 0;
  whenModalShown([&](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>("progressChart")) {
      ++charts;
      seeThrough << firstSeeThroughPixel(drawnAsOnWayland(label->pixmap()));
    }
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  route(CMD_MENU_HISTORY);
  QVERIFY(charts > 0);
  QCOMPARE(seeThrough, QStringList(charts, QString()));
}

QTEST_MAIN(OpaquePixelsTest)
#include "opaque_pixels_test.moc"
