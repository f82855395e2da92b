// The program's own playback stream on a PulseAudio server (or PipeWire's
// Pulse service): the server asks for sound when it needs it, and the
// synthesiser renders exactly that much, with the latency asked for in the
// stream's buffer sizes rather than through an ALSA bridge's periods.
// Nothing here names libpulse.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace platform {

struct PulseStreamSettings {
  int sampleRate = 48000;
  // The sound the server keeps queued (its target length) and the least it
  // asks for at a time, in frames.
  int bufferFrames = 512;
  int requestFrames = 128;
  // How long the server may take to accept the stream before it is taken
  // as absent (a stopped server accepts the connection and says nothing).
  int connectTimeoutMs = 2000;
};

class PulseStream {
 public:
  // Fills `frames` interleaved stereo frames; called on the stream's own
  // thread whenever the server asks.
  using Render = void (*)(void* data, float* interleaved, int frames);

  // The playing stream, or null with `why` said when no server takes it.
  static std::unique_ptr<PulseStream> open(const PulseStreamSettings& settings, Render render, void* data,
                                           std::string& why);
  // Stops the stream's thread (nothing is rendered after it) and leaves the
  // server; never waits for the server's answer.
  ~PulseStream();
  PulseStream(const PulseStream&) = delete;
  PulseStream& operator=(const PulseStream&) = delete;

  // The server has gone, or has ended the stream.
  bool lost() const { return lost_.load(); }
  // The buffer the server granted, in milliseconds (its target length).
  double grantedLatencyMs() const { return grantedMs_; }

  struct Connection;

 private:
  PulseStream() = default;
  // Set on the stream's thread, which ends before this does.
  std::atomic<bool> lost_{false};
  double grantedMs_ = 0;
  std::unique_ptr<Connection> connection;
};

}  // namespace platform
