// The computer keyboard on the real window (offscreen platform): which Qt key
// events play, which do not (shortcuts, auto-repeats), and that losing the
// focus lets the held keys go. What reaches the synthesiser is observed at
// the MIDI port.
#include <QtTest>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

constexpr uint32_t on(int note) { return 0x90u | uint32_t(note) << 8 | 127u << 16; }
constexpr uint32_t off(int note) { return 0x90u | uint32_t(note) << 8; }

void keyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false) {
  QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(platform::mainWindow(), &event);
}

}  // namespace

class ComputerKeysTest : public QObject {
  Q_OBJECT

  StartedProgram program;
  std::vector<uint32_t> sent;

 private slots:
  void initTestCase() {
    program.start();
    platform::setMidiSendObserver([this](uint32_t message) { sent.push_back(message); });
  }
  void cleanupTestCase() {
    platform::setMidiSendObserver({});
    program.stop();
  }
  void init() { sent.clear(); }

  void keysPlayWhileHeldAndRepeatsAreDropped() {
    keyEvent(QEvent::KeyPress, Qt::Key_A);
    keyEvent(QEvent::KeyRelease, Qt::Key_A, {}, true);  // auto-repeat: a release and a press
    keyEvent(QEvent::KeyPress, Qt::Key_A, {}, true);
    keyEvent(QEvent::KeyPress, Qt::Key_Semicolon);
    keyEvent(QEvent::KeyRelease, Qt::Key_A);
    keyEvent(QEvent::KeyRelease, Qt::Key_Semicolon);
    QTRY_COMPARE(sent, (std::vector<uint32_t>{on(60), on(76), off(60), off(76)}));
  }

  void shortcutsDoNotPlayButTheirReleasesStillCount() {
    keyEvent(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    keyEvent(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(sent.empty());
    keyEvent(QEvent::KeyPress, Qt::Key_D);
    keyEvent(QEvent::KeyRelease, Qt::Key_D, Qt::AltModifier);  // Alt pressed while D was held
    QTRY_COMPARE(sent, (std::vector<uint32_t>{on(64), off(64)}));
  }

  // A release with a press of the same key at the same instant right after
  // it is an auto-repeat even when not flagged as one; a later press is not.
  void aReleaseAndPressAtOneInstantAreAnAutoRepeat() {
    const std::pair<QEvent::Type, quint64> events[] = {
        {QEvent::KeyPress, 1000},   {QEvent::KeyRelease, 1040},  // an auto-repeat, not flagged
        {QEvent::KeyPress, 1040},   {QEvent::KeyRelease, 1500},  // the key's own release
        {QEvent::KeyPress, 1510},   {QEvent::KeyRelease, 1600},  // and a new press
    };
    for (const auto& [type, timestamp] : events) {
      QKeyEvent event(type, Qt::Key_H, {});
      event.setTimestamp(timestamp);
      QApplication::sendEvent(platform::mainWindow(), &event);
    }
    QTRY_COMPARE(sent, (std::vector<uint32_t>{on(69), off(69), on(69), off(69)}));
  }

  void losingTheFocusLetsTheHeldKeysGo() {
    platform::mainWindow()->activateWindow();
    platform::mainWindow()->setFocus();
    QTRY_VERIFY(platform::mainWindow()->hasFocus());
    keyEvent(QEvent::KeyPress, Qt::Key_G);
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(platform::mainWindow(), &out);
    QCOMPARE(sent, (std::vector<uint32_t>{on(67), off(67)}));
    QVERIFY(!running().midiOut.keySounds(67));
  }
};

QTEST_MAIN(ComputerKeysTest)
#include "computer_keys_test.moc"
