// Listens to the default sink's monitor of a PulseAudio server and says on
// standard output, as they happen, when sound starts and when it has died
// away, in the steady clock's nanoseconds (CLOCK_MONOTONIC, the clock of
// Python's time.monotonic_ns()):
//   onset NS    the first sample over the level after QUIET_MS of silence
//   quiet NS    the monitor has been silent for QUIET_MS since sound
//   ready NS    the monitor's data flows (once, first)
// Each sample's time is its place in the server's mix: its arrival, less
// the samples after it and the record stream's latency.
// Usage: monitor_onsets [QUIET_MS]
#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int RATE = 48000;
constexpr int CHUNK = 48;  // a millisecond at a time
// -54 dBFS: far above the synthesisers' dither, far below a struck key.
constexpr float LEVEL = 0.002f;

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const int quietMs = argc > 1 ? std::atoi(argv[1]) : 40;
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, RATE, 1};
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.fragsize = CHUNK * sizeof(float);
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "velanti-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "onsets",
                                    &format, nullptr, &attr, &error);
  if (!stream) {
    std::fprintf(stderr, "monitor_onsets: %s\n", pa_strerror(error));
    return 1;
  }
  std::vector<float> chunk(CHUNK);
  const int quietFrames = quietMs * RATE / 1000;
  int silentRun = quietFrames;  // silence is assumed at the start
  bool sounding = false;
  bool ready = false;
  for (;;) {
    if (pa_simple_read(stream, chunk.data(), chunk.size() * sizeof(float), &error) < 0) break;
    const int64_t arrived = nowNs();
    const int64_t latencyNs = int64_t(pa_simple_get_latency(stream, &error)) * 1000;
    if (!ready) {
      std::printf("ready %lld\n", static_cast<long long>(arrived));
      ready = true;
    }
    for (int i = 0; i < CHUNK; ++i) {
      const int64_t at = arrived - latencyNs - int64_t(CHUNK - i) * 1000000000LL / RATE;
      if (std::fabs(chunk[size_t(i)]) >= LEVEL) {
        if (silentRun >= quietFrames) std::printf("onset %lld\n", static_cast<long long>(at));
        silentRun = 0;
        sounding = true;
      } else if (++silentRun == quietFrames && sounding) {
        std::printf("quiet %lld\n", static_cast<long long>(at));
        sounding = false;
      }
    }
    std::fflush(stdout);
  }
  pa_simple_free(stream);
  return 0;
}
