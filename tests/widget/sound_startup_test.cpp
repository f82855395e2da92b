// The synthesiser is built on a thread of its own while the window comes up:
// what the program sends meanwhile (the start messages, the first volume, a
// key pressed as soon as the window is there) reaches it in the order and
// with the bytes sent, and the key sounds once it is built.
#include <QtTest>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

namespace {

// Client point of the C4 key, in the white-key row.
const QPoint C4_KEY(20 + 20 * 14 + 10, 420);

// The messages of a start with no vk.ini: program 0, pan centre, volume 50;
// then C4 pressed.
const std::vector<uint32_t> START_AND_KEY = {0x00C0, 0x400AB0, 0x3207B0, 0x7F3C90};
constexpr uint32_t C4_RELEASED = 0x003C90;

// Messages seen from two threads: the GUI thread and the port's.
class MessageLog {
 public:
  void add(uint32_t m) {
    const std::lock_guard lock(mutex);
    messages.push_back(m);
  }
  std::vector<uint32_t> get() {
    const std::lock_guard lock(mutex);
    return messages;
  }

 private:
  std::mutex mutex;
  std::vector<uint32_t> messages;
};

double renderedLevel(platform::Synthesizer& synth, double seconds) {
  const int frames = int(seconds * synth.sampleRate());
  std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
  synth.render(left.data(), right.data(), frames);
  double sum = 0;
  for (float v : left) sum += double(v) * v;
  return std::sqrt(sum / frames);
}

}  // namespace

class SoundStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void theMessagesSentBeforeTheSynthesiserIsBuiltReachItInOrder_data();
  void theMessagesSentBeforeTheSynthesiserIsBuiltReachItInOrder();
};

void SoundStartupTest::theMessagesSentBeforeTheSynthesiserIsBuiltReachItInOrder_data() {
  QTest::addColumn<bool>("holdTheBuild");
  QTest::newRow("built after the key is pressed") << true;
  QTest::newRow("built at its own pace") << false;
}

void SoundStartupTest::theMessagesSentBeforeTheSynthesiserIsBuiltReachItInOrder() {
  QFETCH(bool, holdTheBuild);
  MessageLog sent, delivered;
  std::promise<void> buildMayStart;
  std::shared_future<void> buildAllowed = buildMayStart.get_future().share();
  if (!holdTheBuild) buildMayStart.set_value();
  // Whatever the outcome, the port forgets this test's observers before
  // they go (and a held build is let go with the promise after that).
  struct Forget {
    ~Forget() {
      platform::setMidiSendObserver({});
      platform::setMidiDeliveryObserver({});
      platform::setMidiBuildHook({});
    }
  } forget;

  // The program's start again, a new program made with the port watched.
  endProgram();
  platform::setMidiBuildHook([buildAllowed] { buildAllowed.wait(); });
  platform::setMidiDeliveryObserver([&](uint32_t m) { delivered.add(m); });
  platform::setMidiSendObserver([&](uint32_t m) { sent.add(m); });
  makeProgram();
  auto program = std::make_unique<shell_test::StartedProgram>();
  program->start();
  QTest::mousePress(platform::mainWindow(), Qt::LeftButton, {}, C4_KEY);

  QCOMPARE(sent.get(), START_AND_KEY);
  if (holdTheBuild) {
    QVERIFY(delivered.get().empty());
    buildMayStart.set_value();
  }
  platform::Synthesizer* synth = platform::midiPortSynthesizer();
  QVERIFY2(synth && synth->canPlay(), synth ? synth->problem().c_str() : "no synthesiser");
  QCOMPARE(delivered.get(), START_AND_KEY);
  const double held = renderedLevel(*synth, 0.3);
  QVERIFY2(held > 1e-3, qPrintable(QString("C4 held, level %1").arg(held)));

  // Once the synthesiser is there, a message reaches it as it is sent.
  QTest::mouseRelease(platform::mainWindow(), Qt::LeftButton, {}, C4_KEY);
  QCOMPARE(delivered.get().back(), C4_RELEASED);
  QCOMPARE(delivered.get(), sent.get());
  renderedLevel(*synth, 1.5);
  QVERIFY(renderedLevel(*synth, 0.1) < held / 1000);

  program->stop();
}

QTEST_MAIN(SoundStartupTest)
#include "sound_startup_test.moc"
