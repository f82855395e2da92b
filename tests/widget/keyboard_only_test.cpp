// The program without the mouse (offscreen platform): the menu from the Menu
// key and Shift+F10, the keys of the modes, the roller and the volume (shown
// beside their menu items), and the help window closed from the keyboard.
#include <QMenu>
#include <QtTest>

#include "platform/platform.h"
#include "platform/qt/help_window.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

QWidget* window() { return platform::mainWindow(); }

void press(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), Qt::Key(key), modifiers); }

bool checked(int commandId) { return platform::toolbarState(commandId) == 5; }

}  // namespace

class KeyboardOnlyTest : public QObject {
  Q_OBJECT

  StartedProgram program;

 private slots:
  void initTestCase() {
    program.start();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }
  void cleanupTestCase() { program.stop(); }
  // A dialog closed hands the activation back as the window manager would.
  void init() {
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }
  void cleanup() { press(Qt::Key_F5); }

  void modeKeysDoWhatTheModeButtonsDo() {
    const struct {
      int key;
      Mode mode;
      int button;
    } cases[] = {{Qt::Key_F6, Mode::Record, CMD_MODE_RECORD},
                 {Qt::Key_F7, Mode::Hearing, CMD_MODE_HEARING},
                 {Qt::Key_F8, Mode::Game, CMD_MODE_GAME},
                 {Qt::Key_F5, Mode::Keyboard, CMD_MODE_KEYBOARD}};
    for (const auto& c : cases) {
      press(c.key);
      QCOMPARE(running().appState.mode(), c.mode);
      QVERIFY(checked(c.button));
    }
  }

  // While a game runs a mode button changes nothing, nor does its key.
  void aModeKeyWaitsForTheGameToEndAsItsButtonDoes() {
    press(Qt::Key_F8);
    press(Qt::Key_Space);
    QVERIFY(running().appState.phase() != Phase::Ready);
    press(Qt::Key_F5);
    QCOMPARE(running().appState.mode(), Mode::Game);
    whenModalShown([](QWidget* score) { static_cast<QDialog*>(score)->done(IDOK); });  // the game's score
    press(Qt::Key_Escape);
    QTRY_COMPARE(running().appState.phase(), Phase::Ready);
    init();
    press(Qt::Key_F5);
    QCOMPARE(running().appState.mode(), Mode::Keyboard);
  }

  // Page Up and Page Down are the roller's halves: the instrument in free
  // play (round the list), the level in the ear training (held in 1..5).
  void rollerKeysStepTheInstrumentOrTheLevel() {
    running().appState.setInstrument(0);
    press(Qt::Key_PageUp);
    QCOMPARE(running().appState.instrumentIndex(), 1);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    QVERIFY(running().appState.instrumentIndex() > 1);  // round to the last instrument
    press(Qt::Key_F7);
    running().appState.setHearingLevel(1);
    press(Qt::Key_PageUp);
    QCOMPARE(running().appState.hearingLevel(), 2);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    QCOMPARE(running().appState.hearingLevel(), 1);
    // Nothing to step in the game: the roller shows no choice there.
    press(Qt::Key_F8);
    const int32_t level = running().appState.hearingLevel(), instrument = running().appState.instrumentIndex();
    press(Qt::Key_PageUp);
    QCOMPARE(running().appState.hearingLevel(), level);
    QCOMPARE(running().appState.instrumentIndex(), instrument);
  }

  void volumeKeysMoveTheSliderAndTheSound() {
    running().mainView.stepVolume(100 - running().midiOut.volume() - 5);  // 95
    QCOMPARE(running().midiOut.volume(), 95);
    press(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(running().midiOut.volume(), 100);  // held at the top
    QCOMPARE(running().mainView.knobTop(), running().mainView.layout().knobTopMax - 100);
    press(Qt::Key_Down, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(running().midiOut.volume(), 80);
    QCOMPARE(running().mainView.knobTop(), running().mainView.layout().knobTopMax - 80);
    running().mainView.stepVolume(-100);
    QCOMPARE(running().midiOut.volume(), 0);
    running().mainView.stepVolume(50);
  }

  // The pointer outside the window: the menu opens at the staff's top left.
  void menuKeysOpenTheMenuAtTheStaff() {
    QCursor::setPos(window()->mapToGlobal(QPoint(-200, -200)));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}}) {
      QPoint shownAt;
      whenPopupShown([&](QWidget* popup) {
        shownAt = popup->pos();
        popup->close();
      });
      press(key, modifiers);
      QTRY_VERIFY(!shownAt.isNull());
      const QPoint staff(running().mainView.layout().staffLeft, running().mainView.layout().staffTop);
      QCOMPARE(shownAt, window()->mapToGlobal(staff));
    }
    // F10 alone opens nothing.
    bool opened = false;
    whenPopupShown([&](QWidget* popup) {
      opened = true;
      popup->close();
    });
    press(Qt::Key_F10);
    QTest::qWait(50);
    QVERIFY(!opened);
    press(Qt::Key_F10, Qt::ShiftModifier);  // ends the poll
    QTRY_VERIFY(opened);
  }

  void theMenuShowsTheKeysBesideTheirItems() {
    QStringList modes, roller;
    whenPopupShown([&](QWidget* popup) {
      const auto* menu = static_cast<QMenu*>(popup);
      if (const QMenu* m = submenu(*menu, "モード"))
        for (const QAction* a : m->actions()) modes << a->text() + " " + a->shortcut().toString() + (a->isChecked() ? " *" : "");
      if (const QMenu* r = submenu(*menu, "ローラーと音量"))
        for (const QAction* a : r->actions()) roller << a->shortcut().toString() + (a->isEnabled() ? "" : " grey");
      popup->close();
    });
    press(Qt::Key_Menu);
    QTRY_VERIFY(!modes.isEmpty());
    QCOMPARE(modes, (QStringList{"ノーマルモード F5 *", "録音 F6", "ヒアリング F7", "ミニゲーム F8"}));
    QCOMPARE(roller, (QStringList{"PgUp", "PgDown", "Ctrl+Up", "Ctrl+Down"}));
  }

  void anAidIsChosenFromTheMenuWithTheKeys() {
    press(Qt::Key_F7);
    const bool before = running().appState.tonicFirst();
    whenPopupShown([&](QWidget* popup) {
      const auto* menu = static_cast<QMenu*>(popup);
      // Down to the item, then Enter, as a user without the mouse does.
      for (const QAction* a : menu->actions()) {
        QTest::keyClick(popup, Qt::Key_Down);
        if (menu->activeAction() && menu->activeAction()->data().toInt() == CMD_MENU_TONIC) break;
        Q_UNUSED(a);
      }
      QTest::keyClick(popup, Qt::Key_Return);
      if (popup->isVisible()) popup->close();
    });
    press(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(running().appState.tonicFirst(), !before);
    forceState().tonicFirst() = before;
  }

  void theHelpWindowClosesWithEscapeAndCtrlW() {
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}}) {
      route(CMD_HELP);  // F1's own test is the command keys'
      QTRY_VERIFY2(platform::helpWindow() && platform::helpWindow()->isVisible(), qPrintable(QKeySequence(key | modifiers).toString()));
      QVERIFY(QTest::qWaitForWindowActive(platform::helpWindow()));
      QTest::keyClick(platform::helpWindow(), key, modifiers);
      QTRY_VERIFY2(!platform::helpWindow()->isVisible(), qPrintable(QKeySequence(key | modifiers).toString()));
      init();
    }
  }
};

QTEST_MAIN(KeyboardOnlyTest)
#include "keyboard_only_test.moc"
