// The program's icon, which decodes its pictures only when asked for one,
// gives the desktop and the dialogs the same pictures, sizes and order as an
// icon holding every embedded picture decoded.
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "platform/qt/ui_resources.h"

namespace {

// IDI_KEYBOARD, then the other embedded sizes, each decoded and kept.
QIcon everyPictureDecoded() {
  QIcon icon;
  const QPixmap main(":/resources/IDI_KEYBOARD.png");
  icon.addPixmap(main);
  QDirIterator sizes(":/resources/icons", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (sizes.hasNext()) {
    const QPixmap drawn(sizes.next());
    if (drawn.size() != main.size()) icon.addPixmap(drawn);
  }
  return icon;
}

}  // namespace

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void givesThePicturesOfAnIconHoldingThemAll();
};

void ProgramIconTest::givesThePicturesOfAnIconHoldingThemAll() {
  if (!QFile::exists(":/resources/IDI_KEYBOARD.png")) QSKIP("the program's picture is not embedded in this build");
  const QIcon icon = platform::programIcon();
  const QIcon expected = everyPictureDecoded();
  QVERIFY(!icon.isNull());
  // The desktop is handed these sizes, in this order.
  QCOMPARE(icon.availableSizes(), expected.availableSizes());
  QVERIFY(expected.availableSizes().size() > 2);
  QList<QSize> asked = expected.availableSizes();
  asked << QSize(20, 20) << QSize(100, 100) << QSize(512, 512) << QSize(40, 30);  // sizes not embedded
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
    for (const QSize& size : asked) {
      const QString what = QString("%1x%2 in mode %3").arg(size.width()).arg(size.height()).arg(int(mode));
      QCOMPARE(icon.actualSize(size, mode), expected.actualSize(size, mode));
      const QImage shown = icon.pixmap(size, mode).toImage();
      const QImage wanted = expected.pixmap(size, mode).toImage();
      QVERIFY2(!shown.isNull(), qPrintable(what));
      QVERIFY2(shown == wanted, qPrintable(what + " differs"));
    }
  // Painted into a widget's area, as a button or label draws it.
  QImage painted(64, 48, QImage::Format_ARGB32_Premultiplied), wanted = painted;
  painted.fill(Qt::transparent);
  wanted.fill(Qt::transparent);
  {
    QPainter onPainted(&painted), onWanted(&wanted);
    icon.paint(&onPainted, QRect(3, 5, 40, 40));
    expected.paint(&onWanted, QRect(3, 5, 40, 40));
  }
  QVERIFY(painted == wanted);
}

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
