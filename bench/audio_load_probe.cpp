// The program's synthesiser on a real audio output, measured from the sound
// server's side: the time from a note-on to its onset in the server's mix
// (read back from the sink's monitor), and phases of silence and of playing
// marked on standard output, so that bench/audio_load_bench.sh can count the
// server's underruns in each. Needs a PulseAudio server whose default sink
// has a monitor.
// Usage: audio_load_probe DRIVER PERIOD_SIZE PERIODS IDLE_S PLAY_S LOADED_S
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/midi_event.h"
#include "tests/support/running_program.h"
#include "platform/sound/fluidsynth_synth.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int RATE = 48000;
constexpr int CHUNK = 48;  // a millisecond of the monitor at a time
constexpr float ONSET_LEVEL = 0.002f;

// The monitor of the default sink, read on a thread of its own: the times
// at which it heard sound, and the gaps in a sound that should not stop (a
// millisecond or more of digital silence: the server had nothing to mix).
class Monitor {
 public:
  bool open(std::string& why) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, RATE, 1};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = CHUNK * sizeof(float);
    int error = 0;
    stream = pa_simple_new(nullptr, "velanti-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "onset", &format, nullptr,
                           &attr, &error);
    if (!stream) why = pa_strerror(error);
    return stream != nullptr;
  }
  void start() {
    reader = std::thread([this] { run(); });
  }
  void stop() {
    running = false;
    reader.join();
    pa_simple_free(stream);
  }
  // From now on the sound is continuous, or no longer.
  void expectContinuousSound(bool on) {
    quietRun = 0;
    continuous = on;
  }
  int gaps() const { return gapCount; }
  // The first time after `from` at which the monitor heard sound.
  bool onsetAfter(Clock::time_point from, Clock::time_point& onset) {
    const std::lock_guard lock(mutex);
    for (const auto& t : loud)
      if (t >= from) {
        onset = t;
        return true;
      }
    return false;
  }

 private:
  void run() {
    std::vector<float> chunk(CHUNK);
    while (running) {
      int error = 0;
      if (pa_simple_read(stream, chunk.data(), chunk.size() * sizeof(float), &error) < 0) return;
      const auto arrived = Clock::now();
      const pa_usec_t latency = pa_simple_get_latency(stream, &error);
      countGaps(chunk);
      for (int i = 0; i < CHUNK; ++i) {
        if (std::fabs(chunk[size_t(i)]) < ONSET_LEVEL) continue;
        // The sample's time in the server's mix: its arrival, less the
        // samples after it in the chunk and the record stream's latency.
        const auto at = arrived - std::chrono::microseconds(latency) -
                        std::chrono::microseconds((CHUNK - i) * 1000000LL / RATE);
        const std::lock_guard lock(mutex);
        loud.push_back(at);
        break;
      }
    }
  }

  void countGaps(const std::vector<float>& chunk) {
    if (!continuous) return;
    for (float v : chunk) {
      if (std::fabs(v) > 1e-7f) {
        quietRun = 0;
      } else if (++quietRun == RATE / 1000) {
        ++gapCount;
      }
    }
  }

  pa_simple* stream = nullptr;
  std::thread reader;
  std::atomic<bool> continuous{false};
  std::atomic<int> gapCount{0};
  int quietRun = 0;
  std::atomic<bool> running{true};
  std::mutex mutex;
  std::vector<Clock::time_point> loud;
};

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The scheduling of this process's threads that do not run as ordinary ones.
void reportRealtimeThreads() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < line.size()) {
      const size_t space = line.find(' ', at);
      fields.push_back(line.substr(at, space - at));
      if (space == std::string::npos) break;
      at = space + 1;
    }
    // Fields counted from the state (field 3): rt_priority is 40, policy 41.
    if (fields.size() > 38 && fields[38] != "0") {
      const std::string name = line.substr(line.find('(') + 1, close - line.find('(') - 1);
      std::printf("  thread %s: policy %s (1 FIFO, 2 RR), priority %s\n", name.c_str(), fields[38].c_str(),
                  fields[37].c_str());
    }
  }
}

void measureOnsets(platform::Synthesizer& synth, Monitor& monitor, const char* when) {
  std::vector<double> onsets;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(300ms);
    const uint8_t note = uint8_t(60 + i % 12);
    const auto sent = Clock::now();
    synth.send(packMessage(0x90, note, 127));
    std::this_thread::sleep_for(200ms);
    synth.send(packMessage(0x90, note, 0));
    Clock::time_point onset;
    if (monitor.onsetAfter(sent, onset)) onsets.push_back(msBetween(sent, onset));
    std::this_thread::sleep_for(800ms);
  }
  if (onsets.empty()) {
    std::printf("note-on to onset in the server's mix, %s: nothing heard\n", when);
    return;
  }
  std::sort(onsets.begin(), onsets.end());
  std::printf("note-on to onset in the server's mix, %s: median %.1f ms, min %.1f, max %.1f (%zu notes)\n", when,
              onsets[onsets.size() / 2], onsets.front(), onsets.back(), onsets.size());
}

// Plays an organ without a break for `seconds`: a new note every quarter
// second, the one before it released just after, so that the sound never
// stops and every gap in it is a dropout.
void play(platform::Synthesizer& synth, Monitor& monitor, int seconds) {
  synth.send(packMessage(0xC0, 16));
  uint8_t previous = 60;
  synth.send(packMessage(0x90, previous, 127));
  std::this_thread::sleep_for(100ms);
  monitor.expectContinuousSound(true);
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  for (int i = 1; Clock::now() < end; ++i) {
    const uint8_t note = uint8_t(48 + (i * 7) % 36);
    synth.send(packMessage(0x90, note, 127));
    synth.send(packMessage(0x90, previous, 0));
    previous = note;
    std::this_thread::sleep_for(250ms);
  }
  monitor.expectContinuousSound(false);
  synth.send(packMessage(0x90, previous, 0));
  std::this_thread::sleep_for(300ms);
}

void phase(const char* name, const Monitor& monitor) {
  std::printf("GAPS %d\n", monitor.gaps());
  std::printf("PHASE %s\n", name);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s DRIVER PERIOD_SIZE PERIODS IDLE_S PLAY_S LOADED_S\n", argv[0]);
    return 2;
  }
  platform::SynthOptions options;
  options.soundfonts = platform::existingSoundfonts();
  options.driver = argv[1];
  // For the program's own stream: the request size and the number of them
  // queued, the library's drivers keeping their own periods; "0 0" is the
  // stream as the program opens it.
  if (options.driver == "pulse-stream") {
    if (std::atoi(argv[2]) > 0) {
      options.streamRequestFrames = std::atoi(argv[2]);
      options.streamBufferFrames = std::atoi(argv[2]) * std::atoi(argv[3]);
    }
  } else {
    options.periodSize = std::atoi(argv[2]);
    options.periods = std::atoi(argv[3]);
  }
  platform::Synthesizer synth(options);
  if (!synth.hasAudioOutput()) {
    std::fprintf(stderr, "no audio output: %s\n", synth.problem().c_str());
    return 1;
  }
  if (options.driver == "pulse-stream")
    std::printf("driver %s, asked for %d frames queued, %d a request\n", synth.audioDriverName().c_str(),
                options.streamBufferFrames, options.streamRequestFrames);
  else
    std::printf("driver %s, asked for %d frames x %d periods\n", synth.audioDriverName().c_str(), synth.periodSize(),
                synth.periods());
  reportRealtimeThreads();
  Monitor monitor;
  std::string why;
  if (!monitor.open(why)) {
    std::fprintf(stderr, "the monitor could not be recorded: %s\n", why.c_str());
    return 1;
  }
  monitor.start();
  // The stream's start (a null sink may hold it for two seconds) is not
  // counted.
  std::this_thread::sleep_for(3s);
  measureOnsets(synth, monitor, "idle");
  phase("idle", monitor);
  std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[4])));
  phase("playing", monitor);
  play(synth, monitor, std::atoi(argv[5]));
  phase("loaded", monitor);
  play(synth, monitor, std::atoi(argv[6]));
  // The other CPUs still busy.
  phase("loaded-onsets", monitor);
  measureOnsets(synth, monitor, "every CPU but one busy");
  phase("end", monitor);
  monitor.stop();
  return 0;
}
