// The player on the real TIMER_MAIN of the real main window: when the
// messages reach the MIDI port, measured against the times they are due.
#include <QElapsedTimer>
#include <QtTest>
#include <cstdlib>
#include <vector>

#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

namespace {

struct Sent {
  uint32_t message;
  double atMs;
};

}  // namespace

class SoundTimerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() {
    platform::setMidiSendObserver({});
    program.stop();
  }

  void aSilentRunOpensNoAudioOutput();
  void theGoodJinglesMessagesGoOutOnTime();

 private:
  shell_test::StartedProgram program;
};

void SoundTimerTest::aSilentRunOpensNoAudioOutput() {
  if (!std::getenv("VELANTI_SILENT")) QSKIP("VELANTI_SILENT is not set (CTest sets it)");
  const platform::Synthesizer* synth = platform::midiPortSynthesizer();
  QVERIFY(synth == nullptr || !synth->hasAudioOutput());
}

void SoundTimerTest::theGoodJinglesMessagesGoOutOnTime() {
  // Hearing mode with no question pending: the jingle's end starts nothing.
  forceState().mode() = Mode::Hearing;
  forceState().phase() = Phase::Ready;
  std::vector<Sent> sent;
  QElapsedTimer clock;
  platform::setMidiSendObserver([&](uint32_t m) { sent.push_back({m, clock.nsecsElapsed() / 1e6}); });
  clock.start();
  running().midiOut.playGoodJingle();
  QTRY_COMPARE_WITH_TIMEOUT(sent.size(), size_t(6), 4000);
  platform::setMidiSendObserver({});

  const Sent due[6] = {{0x0BC0, 256}, {0x604C90, 256}, {0x004C90, 512},
                       {0x604890, 512}, {0x004890, 2048}, {0x00C0, 2560}};
  for (int i = 0; i < 6; ++i) {
    QCOMPARE(sent[i].message, due[i].message);
    const double error = sent[i].atMs - due[i].atMs;
    if (std::abs(error) > 50)
      QFAIL(qPrintable(QString("event %1 at %2 ms, due at %3 ms").arg(i + 1).arg(sent[i].atMs).arg(due[i].atMs)));
  }
  QCOMPARE(running().midiOut.activity(), int32_t(Idle));
}

QTEST_MAIN(SoundTimerTest)
#include "sound_timer_test.moc"
