// What stands between a key and the ear: the audio output latency the driver
// is configured for, the soundfont load time, and the time from
// MidiOut::keyDown to the synthesiser call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "base/window_events.h"
#include "platform/shell_entry.h"
#include "platform/platform.h"
#include "platform/sound/fluidsynth_synth.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Spread {
  double median, worst;
};

Spread spreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

void reportOutput() {
  std::printf("Audio output\n");
  // Reopened, to time the build the program starts before main: it runs
  // on the port's thread while the window comes up.
  platform::midiClose();
  const auto start = Clock::now();
  platform::midiOpen();
  const platform::Synthesizer* port = platform::midiPortSynthesizer();
  const double openMs = msBetween(start, Clock::now());
  if (port && port->hasAudioOutput()) {
    std::printf("  driver %s, %d frames x %d periods at %d Hz: %.2f ms configured latency\n",
                port->audioDriverName().c_str(), port->periodSize(), port->periods(), port->sampleRate(),
                port->outputLatencyMs());
  } else {
    platform::SynthOptions options;
    std::printf("  no audio output opened (silent run or no sound server); configured: "
                "%d frames x %d periods at %d Hz = %.2f ms\n",
                options.periodSize, options.periods, options.sampleRate,
                1000.0 * options.periodSize * options.periods / options.sampleRate);
  }
  std::printf("  building the port's synthesiser on its thread (soundfont and driver): %.1f ms\n", openMs);
  if (port) std::printf("  %d voices; soundfont %s\n", port->polyphony(), port->soundfont().c_str());
}

void reportSoundfontLoads() {
  std::printf("Soundfont load (synth.dynamic-sample-loading on, 5 loads, first from a possibly cold cache)\n");
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
      platform::SynthOptions options;
      options.soundfont = path;
      options.audioOutput = false;
      platform::Synthesizer synth(options);
      if (!synth.canPlay()) {
        std::printf("  %s: %s\n", path, synth.problem().c_str());
        break;
      }
      times.push_back(synth.soundfontLoadMs());
    }
    if (times.empty()) continue;
    const Spread s = spreadOf(times);
    std::printf("  %-40s first %7.1f ms, median %7.1f ms\n", path, times.front(), s.median);
  }
}

// The port's observer runs just before the synthesiser is called, so its
// time is the moment of the call.
void reportKeyDown() {
  constexpr int RUNS = 2000;
  std::vector<double> toCall, whole;
  Clock::time_point called;
  platform::setMidiSendObserver([&](uint32_t) { called = Clock::now(); });
  for (int i = 0; i < RUNS; ++i) {
    const auto start = Clock::now();
    running().midiOut.keyDown(uint8_t(60 + i % 12));
    const auto end = Clock::now();
    toCall.push_back(msBetween(start, called));
    whole.push_back(msBetween(start, end));
    running().midiOut.keyUp();
  }
  platform::setMidiSendObserver({});
  const Spread a = spreadOf(toCall), b = spreadOf(whole);
  const bool synth = platform::midiPortSynthesizer() != nullptr;
  std::printf("MidiOut::keyDown, %d presses (%s)\n", RUNS,
              synth ? "synthesiser present" : "no synthesiser: port silent");
  std::printf("  to the synthesiser call: median %.2f us, worst %.2f us\n", 1000 * a.median, 1000 * a.worst);
  std::printf("  whole keyDown (note-on handed over, key drawn): median %.2f us, worst %.2f us\n", 1000 * b.median,
              1000 * b.worst);
}

}  // namespace

int main() {
  // Sound as the program has it once its command line is read.
  platform::startSound();
  // The view laid out, so that keyDown draws its key as in the program.
  running();
  platform::shell().size();
  reportOutput();
  reportSoundfontLoads();
  reportKeyDown();
  return 0;
}
