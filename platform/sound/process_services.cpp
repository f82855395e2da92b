// What the program and its sound engine both do to the process, free of the
// sound libraries: the environment the audio drivers read and the broken
// pipes they may meet, and whole lines on standard error. The program has
// its own copy (the engine is a module loaded later), so none of it keeps
// state.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound/fluidsynth_synth.h"

namespace platform {

namespace {

void onBrokenPipe(int) {}

// A sound server that dies (JACK killed, PulseAudio restarted) leaves the
// libraries writing to a socket nobody reads: that write must fail with
// EPIPE, which they handle, instead of SIGPIPE ending the program with its
// settings and staff unsaved. A handler that does nothing, unlike SIG_IGN,
// is not handed on to a program a library starts; a SIGPIPE the program was
// started ignoring stays ignored.
void keepBrokenPipesFromEndingTheProgram() {
  struct sigaction inherited {};
  if (::sigaction(SIGPIPE, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onBrokenPipe;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void prepareAudioEnvironment() {
  static const bool prepared = [] {
    // A JACK client must not start a JACK server of its own.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    // The role the PulseAudio driver would give its stream.
    ::setenv("PULSE_PROP_media.role", "music", 0);
    keepBrokenPipesFromEndingTheProgram();
    return true;
  }();
  (void)prepared;
}

// One write(2) of the whole text: a line of up to a page reaches a pipe or
// a file whole, between the lines of other threads, with no lock taken. A
// lock here would let a thread that writes while the sound libraries load
// (or into a pipe nobody reads yet) hold up the window's first paint.
void writeToStandardError(const std::string& text) {
  // What a library left in stdio's buffer goes first, in its order.
  std::fflush(stderr);
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += written;
    left -= size_t(written);
  }
}

void sayOnStandardError(const std::string& text) { writeToStandardError("velanti: " + text + "\n"); }

}  // namespace platform
