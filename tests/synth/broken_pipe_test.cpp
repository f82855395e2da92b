// A sound server that dies while the program writes to it (a JACK server
// killed under a running program ended it by SIGPIPE, its settings unsaved):
// once the audio environment is prepared, such a write fails and the process
// lives on. Each test runs in a process of its own, so the disposition set
// here reaches no other test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sound/fluidsynth_synth.h"

namespace {

// Writes to a socket whose peer has closed, as a client of a killed server
// does; the exit status says whether the write failed with EPIPE (0), did
// something else (1), or the child was ended by a signal.
int writeToAClosedPeerInAChild(bool prepared, bool startedIgnoring) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (startedIgnoring) ::signal(SIGPIPE, SIG_IGN);
    if (prepared) platform::prepareAudioEnvironment();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) ::_exit(2);
    ::close(ends[1]);
    const char byte = 'x';
    const ssize_t written = ::write(ends[0], &byte, 1);
    ::_exit(written < 0 && errno == EPIPE ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(BrokenPipe, AWriteToAServerThatHasGoneFailsInsteadOfEndingTheProgram) {
  const int unprepared = writeToAClosedPeerInAChild(false, false);
  ASSERT_TRUE(WIFSIGNALED(unprepared) && WTERMSIG(unprepared) == SIGPIPE)
      << "without the preparation the write should end the process, as the fault did";
  for (bool startedIgnoring : {false, true}) {
    const int status = writeToAClosedPeerInAChild(true, startedIgnoring);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "started ignoring SIGPIPE: " << startedIgnoring << ", status " << status;
  }
}

TEST(BrokenPipe, TheProgramsALibraryStartsGetTheDefaultDisposition) {
  platform::prepareAudioEnvironment();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
}

}  // namespace
