// The instrument's messages as the MIDI driver's thread hands them over, at
// the rate a sequencer can send them: a burst far larger than one turn of the
// main loop takes reaches the synthesiser whole, in order, each one routed on
// the main thread as if it had come alone.
#include <fluidsynth.h>

#include <QtTest>
#include <thread>
#include <vector>

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/sound/fluidsynth_synth.h"
#include "platform/sound/midi_input.h"
#include "platform/shell_entry.h"
#include "shell_fixture.h"

namespace {

constexpr int BURST = 10000;

// Note-ons and their releases round three octaves, each note-on with a
// velocity of its own, so that a message lost, repeated or out of place
// shows in what the synthesiser gets.
struct Message {
  int type, key, velocity;
};

std::vector<Message> burst() {
  std::vector<Message> messages;
  for (int i = 0; messages.size() < size_t(BURST); ++i) {
    const int key = 48 + i % 36;
    messages.push_back({0x90, key, 1 + i % 127});
    messages.push_back({0x80, key, 64});
  }
  return messages;
}

uint32_t packed(const Message& m) { return uint32_t(m.type) | uint32_t(m.key) << 8 | uint32_t(m.velocity) << 16; }

}  // namespace

class InstrumentBurstTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() {
    platform::setMidiSendObserver({});
    program.stop();
  }

  void aFullQueueIsCountedAndItsKeysLetGoOnceRead();
  void aBurstFromTheDriversThreadArrivesWholeAndInOrder();

 private:
  shell_test::StartedProgram program;
};

// The main thread held up (here in join) while the driver's thread sends more
// than the queue holds: the messages past its end are dropped and counted,
// the note-off among them with them, and once the main thread has read the
// queue the key it would have released is let go all the same.
void InstrumentBurstTest::aFullQueueIsCountedAndItsKeysLetGoOnceRead() {
  constexpr size_t DROPPED = 100;
  const Message held{0x90, 60, 100}, modulation{0xB0, 1, 10}, release{0x80, 60, 0};
  // What the synthesiser gets when the note is struck and the input's keys
  // are then let go, as for a lost input.
  std::vector<uint32_t> expected;
  platform::setMidiSendObserver([&](uint32_t m) { expected.push_back(m); });
  platform::shell().instrument({packed(held)});
  platform::shell().instrumentLost();
  QVERIFY(expected.size() >= 2);

  std::vector<uint32_t> sent;
  platform::setMidiSendObserver([&](uint32_t m) { sent.push_back(m); });
  const uint64_t droppedBefore = platform::droppedInstrumentMessages();
  const uintptr_t input = platform::openInputNumber();
  std::thread driver([&] {
    fluid_midi_event_t* event = new_fluid_midi_event();
    const auto send = [&](const Message& m) {
      fluid_midi_event_set_type(event, m.type);
      fluid_midi_event_set_channel(event, 0);
      if (m.type == 0xB0) {
        fluid_midi_event_set_control(event, m.key);
        fluid_midi_event_set_value(event, m.velocity);
      } else {
        fluid_midi_event_set_key(event, m.key);
        fluid_midi_event_set_velocity(event, m.velocity);
      }
      platform::handleInstrumentEvent(reinterpret_cast<void*>(input), event);
    };
    send(held);
    // The modulation wheel, which the program reads nothing from, fills the
    // queue and runs over it.
    for (size_t i = 1; i < platform::INSTRUMENT_QUEUE_CAPACITY + DROPPED - 1; ++i) send(modulation);
    send(release);
    delete_fluid_midi_event(event);
  });
  driver.join();
  QTRY_COMPARE_WITH_TIMEOUT(platform::droppedInstrumentMessages() - droppedBefore, uint64_t(DROPPED), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(sent, expected, 5000);

  // The queue takes messages again.
  sent.clear();
  std::thread after([&] {
    fluid_midi_event_t* event = new_fluid_midi_event();
    fluid_midi_event_set_type(event, held.type);
    fluid_midi_event_set_key(event, held.key);
    fluid_midi_event_set_velocity(event, held.velocity);
    platform::handleInstrumentEvent(reinterpret_cast<void*>(input), event);
    fluid_midi_event_set_type(event, release.type);
    platform::handleInstrumentEvent(reinterpret_cast<void*>(input), event);
    delete_fluid_midi_event(event);
  });
  after.join();
  QTRY_COMPARE_WITH_TIMEOUT(sent.size(), size_t(2), 5000);
  QCOMPARE(sent.front(), expected.front());
  platform::setMidiSendObserver({});
}

void InstrumentBurstTest::aBurstFromTheDriversThreadArrivesWholeAndInOrder() {
  const std::vector<Message> messages = burst();
  const std::thread::id mainThread = std::this_thread::get_id();

  // What the same messages give the synthesiser routed one by one.
  std::vector<uint32_t> expected;
  platform::setMidiSendObserver([&](uint32_t m) { expected.push_back(m); });
  for (const Message& m : messages) platform::shell().instrument({packed(m)});
  QCOMPARE(expected.size(), size_t(BURST));

  std::vector<uint32_t> sent;
  bool offTheMainThread = false;
  platform::setMidiSendObserver([&](uint32_t m) {
    offTheMainThread = offTheMainThread || std::this_thread::get_id() != mainThread;
    sent.push_back(m);
  });
  const uintptr_t input = platform::openInputNumber();
  QVERIFY(input != 0);
  std::thread driver([&] {
    fluid_midi_event_t* event = new_fluid_midi_event();
    for (const Message& m : messages) {
      fluid_midi_event_set_type(event, m.type);
      fluid_midi_event_set_channel(event, 0);
      fluid_midi_event_set_key(event, m.key);
      fluid_midi_event_set_velocity(event, m.velocity);
      platform::handleInstrumentEvent(reinterpret_cast<void*>(input), event);
    }
    delete_fluid_midi_event(event);
  });
  driver.join();
  QTRY_COMPARE_WITH_TIMEOUT(sent.size(), expected.size(), 10000);
  platform::setMidiSendObserver({});
  QVERIFY(!offTheMainThread);
  QVERIFY(sent == expected);

  // Messages of an input closed since are dropped: of a late note from the
  // closed input and one queued after it with no input open, only the second
  // is routed.
  platform::midiInputClose();
  const Message lateNote{0x90, 60, 100}, marker{0x90, 72, 50};
  sent.clear();
  platform::setMidiSendObserver([&](uint32_t m) { sent.push_back(m); });
  std::thread late([&] {
    fluid_midi_event_t* event = new_fluid_midi_event();
    for (auto [m, from] : {std::pair{lateNote, input}, std::pair{marker, uintptr_t(platform::openInputNumber())}}) {
      fluid_midi_event_set_type(event, m.type);
      fluid_midi_event_set_key(event, m.key);
      fluid_midi_event_set_velocity(event, m.velocity);
      platform::handleInstrumentEvent(reinterpret_cast<void*>(from), event);
    }
    delete_fluid_midi_event(event);
  });
  late.join();
  QTRY_VERIFY_WITH_TIMEOUT(!sent.empty(), 5000);
  platform::setMidiSendObserver({});
  QCOMPARE(sent, std::vector<uint32_t>{packed(marker)});
}

QTEST_MAIN(InstrumentBurstTest)
#include "instrument_burst_test.moc"
