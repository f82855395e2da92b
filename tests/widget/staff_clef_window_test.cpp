// The real window in each clef: the grand staff makes the client area taller
// and the treble clef gives it back, the painted window shows the moved parts
// where the pointer finds them, and the range dialog sets and clears a span.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include "platform/platform.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;

class StaffClefWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }

  void theGrandStaffMakesTheWindowTallerAndTheTrebleClefGivesItBack();
  void theRangeDialogSetsAndClearsASpan();

 private:
  shell_test::StartedProgram program;
};

void StaffClefWindowTest::theGrandStaffMakesTheWindowTallerAndTheTrebleClefGivesItBack() {
  route(CMD_MENU_CLEF_BASS);
  QCOMPARE(mainWindow()->size(), QSize(780, 456));
  route(CMD_MENU_CLEF_GRAND);
  QTRY_COMPARE(mainWindow()->size(), QSize(780, 536));
  QCOMPARE(mainWindow()->minimumSize(), QSize(780, 536));
  QCOMPARE(mainWindow()->maximumSize(), QSize(780, 536));
  // What the window shows is the back buffer: the moved keyboard's first key,
  // pressed by a real click where it is drawn, sounds C2.
  const QImage shown = mainWindow()->grab().toImage();
  QCOMPARE(shown.pixelColor(400, 168), QColor(Qt::white));          // between the two staves
  QCOMPARE(shown.pixelColor(30, 260 + 80), QColor(208, 240, 0));     // the status line, moved down
  QTest::mousePress(mainWindow(), Qt::LeftButton, {}, QPoint(30, 316 + 80 + 100));
  QCOMPARE(running().mainView.lastKey(), uint8_t(36));
  QTest::mouseRelease(mainWindow(), Qt::LeftButton, {}, QPoint(30, 316 + 80 + 100));
  route(CMD_MENU_CLEF_TREBLE);
  QTRY_COMPARE(mainWindow()->size(), QSize(780, 456));
  QCOMPARE(mainWindow()->maximumSize(), QSize(780, 456));
}

void StaffClefWindowTest::theRangeDialogSetsAndClearsASpan() {
  // C4 .. G4 picked in the lists of the treble staff's keys (C3 first), then OK.
  whenModalShown([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("音域"));
    auto* lowest = dialog->findChild<QComboBox*>("rangeLowest");
    auto* highest = dialog->findChild<QComboBox*>("rangeHighest");
    QCOMPARE(lowest->itemText(0), QString("C3"));
    QCOMPARE(highest->count(), 22);
    lowest->setCurrentIndex(7);
    highest->setCurrentIndex(6);
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "OK" || b->text() == "&OK") ok = b;
    QVERIFY(ok);
    QVERIFY2(!ok->isEnabled(), "a span needs its highest note above its lowest");
    highest->setCurrentIndex(11);
    QVERIFY(ok->isEnabled());
    ok->click();
  });
  route(CMD_MENU_RANGE);
  QCOMPARE(running().appState.practiceSpan(), (NoteSpan{14, 18}));

  whenModalShown([](QWidget* dialog) {
    QCOMPARE(dialog->findChild<QComboBox*>("rangeLowest")->currentText(), QString("C4"));
    QCOMPARE(dialog->findChild<QComboBox*>("rangeHighest")->currentText(), QString("G4"));
    dialog->findChild<QPushButton*>("rangeClear")->click();
  });
  route(CMD_MENU_RANGE);
  QVERIFY(!running().appState.practiceSpan().isSet());

  // No key: no box for the black keys; under C major it is there, and ticked
  // it brings the span's black keys into the game.
  whenModalShown([](QWidget* dialog) {
    QVERIFY(!dialog->findChild<QCheckBox*>("rangeBlackKeys"));
    dialog->findChild<QPushButton*>("rangeClear")->click();
  });
  route(CMD_MENU_RANGE);
  route(CMD_MENU_KEY_C_MAJOR);
  whenModalShown([](QWidget* dialog) {
    auto* black = dialog->findChild<QCheckBox*>("rangeBlackKeys");
    QVERIFY(black);
    QVERIFY(!black->isChecked());
    QCOMPARE(black->text(), QString("ミニゲームに黒鍵も出す（調の外の音も）"));
    dialog->findChild<QComboBox*>("rangeLowest")->setCurrentIndex(7);
    dialog->findChild<QComboBox*>("rangeHighest")->setCurrentIndex(14);
    black->setChecked(true);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "OK" || b->text() == "&OK") b->click();
  });
  route(CMD_MENU_RANGE);
  QCOMPARE(running().appState.practiceSpan(), (NoteSpan{14, 21, true}));
  route(CMD_MENU_KEY_NONE);
}

QTEST_MAIN(StaffClefWindowTest)
#include "staff_clef_window_test.moc"
