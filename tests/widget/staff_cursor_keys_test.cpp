// The staff cursor from the real window's keys (offscreen platform): Up and
// Down taken from the newest note's shortcuts only while the cursor is
// shown, the letters read by what they type, and the cursor's items in the
// menu, greyed while they can do nothing.
#include <QMenu>
#include <QtTest>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

QWidget* window() { return platform::mainWindow(); }

// A key pressed and let go as the window system delivers it: a menu
// item's shortcut first, and a time on each event, so that pressing one
// key again soon is not taken for its auto-repeat.
void press(int key) {
  static ulong stamp = 1000;
  stamp += 100;
  if (qt_sendShortcutOverrideEvent(window(), stamp, key, {})) return;
  QKeyEvent down(QEvent::KeyPress, key, {});
  down.setTimestamp(stamp);
  QApplication::sendEvent(window(), &down);
  QKeyEvent up(QEvent::KeyRelease, key, {});
  up.setTimestamp(stamp + 1);
  QApplication::sendEvent(window(), &up);
}

std::vector<uint8_t> writtenPitches() {
  std::vector<uint8_t> pitches;
  for (int i = 0; i < running().noteSequence.userCount(); ++i)
    pitches.push_back(running().noteSequence.userNotes[size_t(i)].pitch);
  return pitches;
}

}  // namespace

class StaffCursorKeysTest : public QObject {
  Q_OBJECT

  StartedProgram program;

 private slots:
  void initTestCase() {
    program.start();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }
  void cleanupTestCase() { program.stop(); }
  void init() {
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }
  void cleanup() {
    press(Qt::Key_Escape);
    running().noteSequence.clear();
    running().mainView.redrawStaff();
  }

  void upAndDownMoveTheCursorOnlyWhileItIsShown() {
    press(Qt::Key_Right);
    QVERIFY(running().mainView.staffCursorShown());
    press(Qt::Key_Up);
    QCOMPARE(running().mainView.staffCursorPitch(), uint8_t(72));
    press(Qt::Key_Return);
    QCOMPARE(writtenPitches(), (std::vector<uint8_t>{72}));
    press(Qt::Key_Down);
    QCOMPARE(running().mainView.staffCursorPitch(), uint8_t(71));
    QCOMPARE(writtenPitches(), (std::vector<uint8_t>{72}));  // Down moved the cursor, not the note

    press(Qt::Key_Escape);
    QVERIFY(!running().mainView.staffCursorShown());
    press(Qt::Key_Up);  // the newest note raised, as before
    QCOMPARE(running().noteSequence.userNotes[0].accidentals, uint8_t(SHARP_ACCIDENTAL));
    QCOMPARE(running().mainView.staffCursorPitch(), uint8_t(71));
  }

  void lettersWriteByWhatTheyType() {
    press(Qt::Key_Left);
    for (int key : {Qt::Key_C, Qt::Key_D, Qt::Key_B}) press(key);
    QCOMPARE(writtenPitches(), (std::vector<uint8_t>{72, 74, 71}));
    press(Qt::Key_Escape);
    press(Qt::Key_C);  // without the cursor, C writes nothing
    QCOMPARE(writtenPitches(), (std::vector<uint8_t>{72, 74, 71}));
  }

  void theMenuHoldsTheCursorsItems() {
    QStringList items;
    whenPopupShown([&](QWidget* popup) {
      const QMenu* staff = submenu(*static_cast<QMenu*>(popup), "譜表");
      const QMenu* cursor = staff ? submenu(*staff, "五線のカーソル") : nullptr;
      if (cursor)
        for (const QAction* a : cursor->actions()) items << a->text() + (a->isEnabled() ? "" : " grey");
      popup->close();
    });
    QVERIFY(!running().mainView.staffCursorShown());
    press(Qt::Key_Menu);
    QTRY_VERIFY(!items.isEmpty());
    QCOMPARE(items, (QStringList{"カーソルを左へ（Left キー、五線に出す）", "カーソルを右へ（Right キー、五線に出す）",
                                 "カーソルを上へ（Up キー）", "カーソルを下へ（Down キー）",
                                 "カーソルの位置に書く（Enter、音名のキー C〜B でも） grey",
                                 "カーソルの位置の音符を消す（Del） grey", "カーソルをしまう（Esc） grey"}));
    // An item does what its key does.
    platform::sendCommand(CMD_MENU_CURSOR_RIGHT);
    QVERIFY(running().mainView.staffCursorShown());
    platform::sendCommand(CMD_MENU_CURSOR_WRITE);
    QCOMPARE(writtenPitches(), (std::vector<uint8_t>{71}));
    platform::sendCommand(CMD_MENU_CURSOR_HIDE);
    QVERIFY(!running().mainView.staffCursorShown());
  }
};

QTEST_MAIN(StaffCursorKeysTest)
#include "staff_cursor_keys_test.moc"
