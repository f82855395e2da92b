#include "platform/sound/pulse_stream.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

constexpr int CHANNELS = 2;
constexpr size_t FRAME_BYTES = CHANNELS * sizeof(float);

}  // namespace

struct PulseStream::Connection {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  Render render = nullptr;
  void* data = nullptr;
  std::atomic<bool>* lost = nullptr;

  ~Connection() {
    if (!loop) return;
    // Stopping the loop joins its thread; it never blocks on the server, so
    // a stopped server cannot hold this up.
    pa_threaded_mainloop_stop(loop);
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

// The server asks for `bytes`: they are rendered straight into the server's
// own memory where it lends it.
void onWrite(pa_stream* stream, size_t bytes, void* userdata) {
  auto* c = static_cast<Connection*>(userdata);
  while (bytes >= FRAME_BYTES) {
    void* buffer = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer) return;
    size -= size % FRAME_BYTES;
    if (size == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    c->render(c->data, static_cast<float*>(buffer), int(size / FRAME_BYTES));
    if (pa_stream_write(stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    bytes -= size;
  }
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

std::unique_ptr<PulseStream> PulseStream::open(const PulseStreamSettings& settings, Render render, void* data,
                                               std::string& why) {
  std::unique_ptr<PulseStream> made(new PulseStream);
  made->connection = std::make_unique<Connection>();
  Connection& c = *made->connection;
  c.render = render;
  c.data = data;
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
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_UNMUTED);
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

}  // namespace platform
