// The playback schedule on the real TIMER_MAIN: for each event, the time its
// message reached the MIDI port minus the time it was due, counted from the
// start of playing. Played for the Good jingle, 32 quarter notes and a full
// staff of 64 notes compiled and played as Play does.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/key_notes.h"
#include "platform/qt/application.h"
#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/running_program.h"
#include "sound/jingles.h"

namespace {

struct Figures {
  double median;
  double worst;  // the largest lateness (or earliness, if larger)
  double last;
};

Figures figuresOf(std::vector<double> errors) {
  const double last = errors.back();
  std::sort(errors.begin(), errors.end());
  const double median = errors[errors.size() / 2];
  const double worst = std::abs(errors.front()) > std::abs(errors.back()) ? errors.front() : errors.back();
  return {median, worst, last};
}

// Plays with `start`, waits for `expected` messages and compares each one's
// arrival with the running sum of the list's delays.
std::vector<double> scheduleErrors(const MidiEvent* list, int expected, void (*start)(const MidiEvent*)) {
  std::vector<double> arrivals;
  QEventLoop loop;
  QElapsedTimer clock;
  platform::setMidiSendObserver([&](uint32_t) {
    arrivals.push_back(clock.nsecsElapsed() / 1e6);
    if (int(arrivals.size()) == expected) QTimer::singleShot(0, &loop, &QEventLoop::quit);
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  clock.start();
  start(list);
  loop.exec();
  platform::setMidiSendObserver({});
  std::vector<double> errors;
  double due = 0;
  for (int i = 0; i < int(arrivals.size()); ++i) {
    due += list[i].delay;
    errors.push_back(arrivals[size_t(i)] - due);
  }
  return errors;
}

// 32 quarter notes back to back, as the compiler lays them out: the first
// note-on at once, then every 512 ms a note-off with the next note-on.
const MidiEvent* quarterNotes() {
  auto& list = running().noteSequence.compiledEvents;
  for (int i = 0; i < 32; ++i) {
    const uint8_t note = uint8_t(60 + i % 12);
    list[size_t(2 * i)] = {0, packMessage(0x90, note, 127)};
    list[size_t(2 * i + 1)] = {512, packMessage(0x80, note, 127)};
  }
  running().noteSequence.questionCount = 32;  // the count Hearing mode plays
  running().noteSequence.hasCompiled = true;
  return list.data();
}

// The whole staff written in Keyboard mode: 64 notes of mixed lengths and
// chords over its twenty quarter slots, played by Play as a user plays it,
// with the keys lit as they sound.
void writeFullStaff() {
  forceState().mode() = Mode::Keyboard;
  running().noteSequence.clear();
  const uint8_t lengths[3] = {16, 32, 64};
  for (int i = 0; running().noteSequence.userCount() < 64; ++i) {
    const uint16_t time = uint16_t(16 * (i % 20));
    const uint8_t length = lengths[i % 3];
    running().noteSequence.addNote({time, length, WHITE_KEY_NOTES[size_t(10 + (i * 7) % 18)], 0});
  }
}

void printRow(const char* name, int events, const Figures& f) {
  std::printf("%-28s %6d %12.2f %12.2f %14.2f\n", name, events, f.median, f.worst, f.last);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir workingDirectory;
  QDir::setCurrent(workingDirectory.path());
  running();
  platform::startUp();
  // Hearing mode with no question pending: the end of a list starts nothing
  // and no key is drawn, so only the player's own work is timed.
  forceState().mode() = Mode::Hearing;
  forceState().phase() = Phase::Ready;

  const auto good = scheduleErrors(GOOD_JINGLE.data(), 6, [](const MidiEvent*) { running().midiOut.playGoodJingle(); });
  const MidiEvent* notes = quarterNotes();
  const auto melody = scheduleErrors(notes, 64, [](const MidiEvent* l) { running().midiOut.startSequence(l); });

  writeFullStaff();
  const auto staff = scheduleErrors(running().noteSequence.compiledEvents.data(), 128, [](const MidiEvent*) { running().appState.play(); });

  std::printf("Playback schedule error on TIMER_MAIN (actual minus ideal time, ms)\n");
  std::printf("%-28s %6s %12s %12s %14s\n", "list", "events", "median", "worst", "last event");
  printRow("Good jingle", int(good.size()), figuresOf(good));
  printRow("32 quarter notes", int(melody.size()), figuresOf(melody));
  printRow("compiled 64-note staff", int(staff.size()), figuresOf(staff));
  platform::shutDown();
  return 0;
}
