// A melody written with the mouse plays back on the real TIMER_MAIN: its
// messages reach the MIDI port at their times, and each key is drawn pressed
// while its note sounds.
#include <QElapsedTimer>
#include <QtTest>
#include <vector>

#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

namespace {

struct Sent {
  uint32_t message;
  double atMs;
};

constexpr uint32_t noteOn(int p) { return 0x90 | (uint32_t(p) << 8) | (127u << 16); }
constexpr uint32_t noteOff(int p) { return 0x80 | (uint32_t(p) << 8) | (127u << 16); }

// The grey inner line that a pressed white key shows, in the white-key row.
bool whiteKeyShownPressed(int whiteIndex) { return running().mainView.backBuffer().at(20 + 20 * whiteIndex, 416) == 0x808080u; }

}  // namespace

class PlaybackTimerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() {
    platform::setMidiSendObserver({});
    program.stop();
  }

  void fourQuarterNotesPlayOnTimeLightingTheirKeys();

 private:
  shell_test::StartedProgram program;
};

void PlaybackTimerTest::fourQuarterNotesPlayOnTimeLightingTheirKeys() {
  QWidget* window = platform::mainWindow();
  shell_test::route(CMD_QUARTER);
  // C4, D4, E4 and F4 in the first four quarter slots, clicked on the staff.
  const int rows[4] = {158, 153, 148, 143};
  for (int i = 0; i < 4; ++i) QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(80 + 32 * i, rows[i]));
  QCOMPARE(running().noteSequence.userCount(), 4);

  std::vector<Sent> sent;
  QElapsedTimer clock;
  platform::setMidiSendObserver([&](uint32_t m) { sent.push_back({m, clock.nsecsElapsed() / 1e6}); });
  clock.start();
  shell_test::route(CMD_PLAY);
  QCOMPARE(running().appState.phase(), Phase::Playing);

  // Half-way through each note its key, and only its key, is shown pressed.
  const int whiteIndex[4] = {14, 15, 16, 17};
  for (int i = 0; i < 4; ++i) {
    while (clock.elapsed() < 256 + 512 * i) QTest::qWait(5);
    for (int k = 0; k < 4; ++k)
      QVERIFY2(whiteKeyShownPressed(whiteIndex[k]) == (k == i), qPrintable(QString("note %1, key %2").arg(i).arg(k)));
  }
  QTRY_COMPARE_WITH_TIMEOUT(running().appState.phase(), Phase::Ready, 3000);
  platform::setMidiSendObserver({});
  for (int k = 0; k < 4; ++k) QVERIFY(!whiteKeyShownPressed(whiteIndex[k]));

  const Sent due[8] = {{noteOn(60), 0},     {noteOff(60), 512},  {noteOn(62), 512},  {noteOff(62), 1024},
                       {noteOn(64), 1024},  {noteOff(64), 1536}, {noteOn(65), 1536}, {noteOff(65), 2048}};
  QCOMPARE(sent.size(), size_t(8));
  for (int i = 0; i < 8; ++i) {
    QCOMPARE(sent[i].message, due[i].message);
    const double error = sent[i].atMs - due[i].atMs;
    if (std::abs(error) > 50)
      QFAIL(qPrintable(QString("event %1 at %2 ms, due at %3 ms").arg(i + 1).arg(sent[i].atMs).arg(due[i].atMs)));
  }
}

QTEST_MAIN(PlaybackTimerTest)
#include "playback_timer_test.moc"
