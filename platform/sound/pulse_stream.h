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
  // thread whenever the server asks. True when they are silence and nothing
  // will sound until wake() is called: the stream may rest.
  using Render = bool (*)(void* data, float* interleaved, int frames);
  // Whether nothing has been sent since the last render that said so: asked
  // once more as the stream is about to rest, so that a message sent in the
  // meantime is not left waiting.
  using Idle = bool (*)(void* data);

  // The playing stream, or null with `why` said when no server takes it.
  static std::unique_ptr<PulseStream> open(const PulseStreamSettings& settings, Render render, Idle idle, void* data,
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

  // Called after something has been sent that may sound: a resting stream
  // plays again, with what is rendered now at the head of an empty queue;
  // for a note struck, a playing stream renders anew what it has queued
  // beyond a short margin. Never waits and never takes a lock: safe on any
  // thread.
  void wake(bool noteStruck = false);
  // The stream rests: corked, its queue emptied, the server not asking.
  bool resting() const;

  struct Connection;

 private:
  PulseStream() = default;
  // Set on the stream's thread, which ends before this does.
  std::atomic<bool> lost_{false};
  double grantedMs_ = 0;
  std::unique_ptr<Connection> connection;
};

}  // namespace platform
