#include "platform/sound/pulse_stream.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int CHANNELS = 2;
constexpr size_t FRAME_BYTES = CHANNELS * sizeof(float);
// The stream's thread asks for real-time scheduling, as FluidSynth's own
// drivers do for theirs, so that a busy machine does not make it late for
// a queue of a few milliseconds; where that is not allowed it runs as an
// ordinary thread. Below the sound servers' own threads.
constexpr int REALTIME_PRIORITY = 4;
// A note struck while sound is queued does not wait behind the queue: what
// is queued from this far ahead of the playing position is rendered again
// with the note in it, and the server mixes it anew (it rewinds its own
// buffer for that). The margin covers the server's and this thread's
// turnaround; the replaced sound is crossfaded into the new over a moment,
// so that the voices already sounding, which skip ahead by what was
// replaced, do not click.
constexpr double REWRITE_MARGIN_MS = 2.5;
constexpr int CROSSFADE_FRAMES = 48;
// What was written last is kept for the crossfade: more than any queue.
constexpr int KEPT_FRAMES = 8192;

}  // namespace

struct PulseStream::Connection {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  Render render = nullptr;
  Idle idle = nullptr;
  void* data = nullptr;
  std::atomic<bool>* lost = nullptr;
  // Written by wake() on any thread, read by the loop's thread.
  int wakeFd = -1;
  pa_io_event* wakeEvent = nullptr;
  std::atomic<bool> resting{false};
  std::atomic<bool> urged{false};
  // The loop's thread alone.
  bool corked = false;
  bool priorityAsked = false;
  int sampleRate = 48000;
  // The last KEPT_FRAMES written, as a ring: the frame written n frames
  // before the write position is at (keptEnd - n) modulo KEPT_FRAMES.
  std::vector<float> kept = std::vector<float>(size_t(KEPT_FRAMES) * CHANNELS, 0.0f);
  size_t keptEnd = 0;
  std::vector<float> rewritten;

  ~Connection() {
    if (!loop) return;
    // Stopping the loop joins its thread; it never blocks on the server, so
    // a stopped server cannot hold this up.
    pa_threaded_mainloop_stop(loop);
    if (wakeEvent) pa_threaded_mainloop_get_api(loop)->io_free(wakeEvent);
    if (wakeFd >= 0) ::close(wakeFd);
    if (stream) {
      pa_stream_set_write_callback(stream, nullptr, nullptr);
      pa_stream_set_state_callback(stream, nullptr, nullptr);
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
    }
    if (context) {
      pa_context_set_state_callback(context, nullptr, nullptr);
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    pa_threaded_mainloop_free(loop);
  }
};

namespace {

using Connection = PulseStream::Connection;

void askForRealtimeScheduling(Connection* c) {
  if (c->priorityAsked) return;
  c->priorityAsked = true;
  sched_param priority{};
  priority.sched_priority = REALTIME_PRIORITY;
  (void)pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &priority);
}

// Corks the stream and empties its queue, unless something was sent since
// the silence was rendered: the first note after the rest then starts at
// the head of an empty queue instead of behind a queue of silence. True
// when it rests.
bool rest(Connection* c) {
  c->resting.store(true);
  if (!c->idle(c->data)) {
    c->resting.store(false);
    return false;
  }
  c->corked = true;
  pa_operation_unref(pa_stream_cork(c->stream, 1, nullptr, nullptr));
  pa_operation_unref(pa_stream_flush(c->stream, nullptr, nullptr));
  return true;
}

void keep(Connection* c, const float* frames, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::copy_n(frames + i * CHANNELS, CHANNELS, c->kept.data() + c->keptEnd * CHANNELS);
    c->keptEnd = (c->keptEnd + 1) % KEPT_FRAMES;
  }
}

// The frame written `back` frames before the write position.
const float* keptFrame(const Connection* c, size_t back) {
  return c->kept.data() + ((c->keptEnd + KEPT_FRAMES - back) % KEPT_FRAMES) * CHANNELS;
}

// A note was struck: the queued sound from a margin ahead of the playing
// position on is rendered anew, with the note at its head, and written over
// what was there, so that the note sounds after the margin rather than
// after the whole queue.
void rewriteQueued(Connection* c) {
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(c->stream, &latency, &negative) < 0 || negative) return;
  const int64_t ahead = int64_t(latency) * c->sampleRate / 1000000;
  const int64_t margin = int64_t(REWRITE_MARGIN_MS * c->sampleRate / 1000);
  const int64_t back = std::min<int64_t>(ahead - margin, KEPT_FRAMES);
  if (back <= CROSSFADE_FRAMES) return;
  c->rewritten.resize(size_t(back) * CHANNELS);
  float* fresh = c->rewritten.data();
  c->render(c->data, fresh, int(back));
  for (int i = 0; i < CROSSFADE_FRAMES; ++i) {
    const float w = float(i + 1) / float(CROSSFADE_FRAMES + 1);
    const float* old = keptFrame(c, size_t(back - i));
    for (int k = 0; k < CHANNELS; ++k) fresh[i * CHANNELS + k] = old[k] * (1.0f - w) + fresh[i * CHANNELS + k] * w;
  }
  const int64_t bytes = back * int64_t(FRAME_BYTES);
  if (pa_stream_write(c->stream, fresh, size_t(bytes), nullptr, -bytes, PA_SEEK_RELATIVE) < 0) return;
  c->keptEnd = (c->keptEnd + KEPT_FRAMES - size_t(back)) % KEPT_FRAMES;
  keep(c, fresh, size_t(back));
}

// Renders `bytes` straight into the server's own memory where it lends it;
// stops early when the stream goes to rest.
void writeRendered(Connection* c, size_t bytes) {
  while (bytes >= FRAME_BYTES) {
    void* buffer = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(c->stream, &buffer, &size) < 0 || !buffer) return;
    size -= size % FRAME_BYTES;
    if (size == 0) {
      pa_stream_cancel_write(c->stream);
      return;
    }
    const bool still = c->render(c->data, static_cast<float*>(buffer), int(size / FRAME_BYTES));
    keep(c, static_cast<const float*>(buffer), size / FRAME_BYTES);
    if (pa_stream_write(c->stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    bytes -= size;
    if (still && rest(c)) return;
  }
}

// The server asks for `bytes`. A resting stream fills nothing: its queue
// stays empty for the next note.
void onWrite(pa_stream*, size_t bytes, void* userdata) {
  auto* c = static_cast<Connection*>(userdata);
  askForRealtimeScheduling(c);
  if (c->corked) return;
  writeRendered(c, bytes);
}

// wake() was called: a resting stream gets its queue filled now, the new
// sound at its head, and plays again; a playing one has its queue rewritten
// for a note struck.
void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata) {
  auto* c = static_cast<Connection*>(userdata);
  uint64_t count = 0;
  // Only the wake-up counts: what it read does not matter.
  if (::read(fd, &count, sizeof count) < 0) count = 0;
  const bool urged = c->urged.exchange(false);
  if (!c->stream) return;
  if (!c->corked) {
    if (urged) rewriteQueued(c);
    return;
  }
  c->corked = false;
  const size_t writable = pa_stream_writable_size(c->stream);
  if (writable != size_t(-1)) writeRendered(c, writable);
  if (!c->corked) pa_operation_unref(pa_stream_cork(c->stream, 0, nullptr, nullptr));
}

void onContextState(pa_context* context, void* userdata) {
  auto* c = static_cast<Connection*>(userdata);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) c->lost->store(true);
}

void onStreamState(pa_stream* stream, void* userdata) {
  auto* c = static_cast<Connection*>(userdata);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) c->lost->store(true);
}

// Waits, without the loop's lock, until `settled` says the server has
// answered; false when the time is up first.
template <typename Settled>
bool waitForServer(pa_threaded_mainloop* loop, std::chrono::steady_clock::time_point deadline, Settled settled) {
  for (;;) {
    pa_threaded_mainloop_lock(loop);
    const int answer = settled();
    pa_threaded_mainloop_unlock(loop);
    if (answer != 0) return answer > 0;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

std::unique_ptr<PulseStream> PulseStream::open(const PulseStreamSettings& settings, Render render, Idle idle,
                                               void* data, std::string& why) {
  std::unique_ptr<PulseStream> made(new PulseStream);
  made->connection = std::make_unique<Connection>();
  Connection& c = *made->connection;
  c.render = render;
  c.idle = idle;
  c.data = data;
  c.sampleRate = settings.sampleRate;
  c.lost = &made->lost_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.connectTimeoutMs);

  c.loop = pa_threaded_mainloop_new();
  if (!c.loop) {
    why = "no PulseAudio main loop";
    return nullptr;
  }
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Velanti");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "velanti");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "velanti");
  c.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(c.loop), "Velanti", properties);
  pa_proplist_free(properties);
  if (!c.context) {
    why = "no PulseAudio context";
    return nullptr;
  }
  pa_context_set_state_callback(c.context, onContextState, &c);
  c.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (c.wakeFd < 0) {
    why = "no event descriptor for the stream";
    return nullptr;
  }
  c.wakeEvent = pa_threaded_mainloop_get_api(c.loop)->io_new(pa_threaded_mainloop_get_api(c.loop), c.wakeFd,
                                                              PA_IO_EVENT_INPUT, onWake, &c);
  // A server is only used when one runs: none is started for the program.
  if (pa_context_connect(c.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    why = pa_strerror(pa_context_errno(c.context));
    return nullptr;
  }
  if (pa_threaded_mainloop_start(c.loop) < 0) {
    why = "the PulseAudio main loop did not start";
    return nullptr;
  }
  const bool ready = waitForServer(c.loop, deadline, [&] {
    const pa_context_state_t state = pa_context_get_state(c.context);
    if (state == PA_CONTEXT_READY) return 1;
    return PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
  });
  if (!ready) {
    why = "no PulseAudio server answered";
    return nullptr;
  }

  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(settings.sampleRate), CHANNELS};
  pa_buffer_attr buffer{};
  buffer.maxlength = uint32_t(-1);
  buffer.tlength = uint32_t(settings.bufferFrames * FRAME_BYTES);
  buffer.minreq = uint32_t(settings.requestFrames * FRAME_BYTES);
  // Playback starts, and starts again after an underrun, as soon as one
  // request's worth is there: a late note is better than a long gap.
  buffer.prebuf = buffer.minreq;
  buffer.fragsize = uint32_t(-1);
  pa_threaded_mainloop_lock(c.loop);
  pa_proplist* streamProperties = pa_proplist_new();
  pa_proplist_sets(streamProperties, PA_PROP_MEDIA_ROLE, "music");
  pa_proplist_sets(streamProperties, PA_PROP_MEDIA_NAME, "Velanti piano");
  c.stream = pa_stream_new_with_proplist(c.context, "Velanti piano", &format, nullptr, streamProperties);
  pa_proplist_free(streamProperties);
  bool connected = false;
  if (c.stream) {
    pa_stream_set_state_callback(c.stream, onStreamState, &c);
    pa_stream_set_write_callback(c.stream, onWrite, &c);
    // The timing is interpolated, so that a note's rewrite knows where the
    // playing position is without asking the server.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_UNMUTED |
                                         PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    connected = pa_stream_connect_playback(c.stream, nullptr, &buffer, flags, nullptr, nullptr) >= 0;
  }
  pa_threaded_mainloop_unlock(c.loop);
  if (!connected) {
    why = "the PulseAudio server refused the stream";
    return nullptr;
  }
  const bool playing = waitForServer(c.loop, deadline, [&] {
    const pa_stream_state_t state = pa_stream_get_state(c.stream);
    if (state == PA_STREAM_READY) return 1;
    return PA_STREAM_IS_GOOD(state) ? 0 : -1;
  });
  if (!playing) {
    why = "the PulseAudio server did not start the stream";
    return nullptr;
  }
  pa_threaded_mainloop_lock(c.loop);
  if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(c.stream))
    made->grantedMs_ = 1000.0 * double(granted->tlength) / double(FRAME_BYTES) / settings.sampleRate;
  pa_threaded_mainloop_unlock(c.loop);
  return made;
}

PulseStream::~PulseStream() = default;

void PulseStream::wake(bool noteStruck) {
  Connection& c = *connection;
  if (!c.resting.exchange(false) && !(noteStruck && !c.urged.exchange(true))) return;
  const uint64_t one = 1;
  // The counter cannot overflow from one write: this never fails.
  if (::write(c.wakeFd, &one, sizeof one) < 0) return;
}

bool PulseStream::resting() const { return connection->resting.load(); }

}  // namespace platform
