#include "platform/sound/exit_state.h"

#include <pthread.h>

#include <atomic>

#include "platform/platform.h"

namespace platform {

namespace {

// Once the exit path has saved: the status a further signal ends the
// process with, at once, from the handler itself (the main thread may be
// waiting for a driver that will never answer).
volatile sig_atomic_t endAtOnceWith = -1;
std::atomic<bool> saveDone{false};

}  // namespace

void blockExitSignalsOnThisThread() {
  sigset_t blocked;
  ::sigemptyset(&blocked);
  for (int signalNumber : EXIT_SIGNALS) ::sigaddset(&blocked, signalNumber);
  ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

void exitSaveDone(int exitCode) {
  saveDone = true;
  endAtOnceWith = exitCode;
}

bool exitSaveIsDone() { return saveDone; }

int exitCodeOnSignal() { return int(endAtOnceWith); }

}  // namespace platform
