// From an instrument's note-on reaching the program to the synthesiser call:
// the MIDI driver's handler run on a thread of its own, as the driver runs
// it, the hop to the main thread's event loop, the one input path, MidiOut.
// Each note waits for the one before it to arrive, so that every figure is
// one note's own time, not a queue's.
#include <fluidsynth.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/window_events.h"
#include "tests/support/running_program.h"
#include "platform/shell_entry.h"
#include "platform/platform.h"
#include "platform/sound/fluidsynth_synth.h"
#include "platform/qt/instrument_watch.h"
#include "platform/sound/midi_input.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int NOTES = 2000;
constexpr int KEYS = 36;  // the notes go round C3..B5

std::atomic<int64_t> sentAt{0};
std::atomic<int64_t> calledAt{0};

int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

void waitFor(const std::atomic<int64_t>& when) {
  while (when.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// One note-on and its note-off through the driver's handler, as an
// instrument's key would be played; gives the note-on's time to the call.
double playOneNote(fluid_midi_event_t* event, int note) {
  calledAt = 0;
  fluid_midi_event_set_type(event, 0x90);
  fluid_midi_event_set_key(event, note);
  fluid_midi_event_set_velocity(event, 100);
  const int64_t start = nowNs();
  platform::handleInstrumentEvent(reinterpret_cast<void*>(uintptr_t(platform::openInputNumber())), event);
  waitFor(calledAt);
  const double us = double(calledAt.load() - start) / 1000.0;
  calledAt = 0;
  fluid_midi_event_set_velocity(event, 0);
  platform::handleInstrumentEvent(reinterpret_cast<void*>(uintptr_t(platform::openInputNumber())), event);
  waitFor(calledAt);
  // A little time between notes, as between a player's notes.
  std::this_thread::sleep_for(std::chrono::microseconds(500));
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::startSound();
  platform::watchInstrumentQueue();
  // The view laid out, so that each note draws its key as in the program.
  running();
  platform::shell().size();
  // The port's observer runs just before the synthesiser is called.
  platform::setMidiSendObserver([](uint32_t message) {
    if ((message & 0xF0) == 0x90) calledAt = nowNs();
  });
  std::vector<double> times;
  std::thread driver([&] {
    fluid_midi_event_t* event = new_fluid_midi_event();
    for (int i = 0; i < NOTES; ++i) times.push_back(playOneNote(event, 48 + i % KEYS));
    delete_fluid_midi_event(event);
    QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  });
  app.exec();
  driver.join();
  platform::setMidiSendObserver({});
  // The first strike of each key may bring its samples into memory; the
  // later ones show the path alone.
  std::vector<double> later(times.begin() + KEYS, times.end());
  std::sort(times.begin(), times.end());
  std::sort(later.begin(), later.end());
  const bool synth = platform::midiPortSynthesizer() != nullptr;
  std::printf("Instrument note-on to the synthesiser call, %d notes (%s), thread hop included\n", NOTES,
              synth ? "synthesiser present" : "no synthesiser: port silent");
  std::printf("  all notes:            median %.1f us, 99th percentile %.1f us, worst %.1f us\n",
              times[times.size() / 2], times[times.size() * 99 / 100], times.back());
  std::printf("  after each key's first strike: median %.1f us, 99th percentile %.1f us, worst %.1f us\n",
              later[later.size() / 2], later[later.size() * 99 / 100], later.back());
  return 0;
}
