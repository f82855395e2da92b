#include "platform/qt/exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// The self-pipe. Its ends stay open for the life of the process: a signal
// that comes while the program winds down must still land here, never in a
// file that took over a closed descriptor's number.
int pipeEnds[2] = {-1, -1};
std::function<void()> exitPathOnSignal;
bool exitTaken = false;
// The application's child; null again once the application is gone.
QSocketNotifier* pipeWatch = nullptr;

// Only what is safe in a signal handler: one non-blocking write (a full pipe
// already holds a signal that has not been handled yet), or, after the save,
// the end of the process.
void onExitSignal(int signalNumber) {
  if (const int code = exitCodeOnSignal(); code >= 0) ::_exit(code);
  const int savedErrno = errno;
  const char byte = char(signalNumber);
  [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

void drainPipe() {
  char bytes[64];
  while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
}

void onPipeReadable() {
  drainPipe();
  if (exitTaken) return;
  exitTaken = true;
  if (exitPathOnSignal) exitPathOnSignal();
}

}  // namespace

void watchExitSignals(std::function<void()> exitPath) {
  exitPathOnSignal = std::move(exitPath);
  exitTaken = false;
  if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("velanti: signals will end the program at once");
    return;
  }
  if (!pipeWatch) {
    // It lives as long as the application object, whose event loop it needs.
    pipeWatch = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(pipeWatch, &QSocketNotifier::activated, &onPipeReadable);
    QObject::connect(pipeWatch, &QObject::destroyed, [] { pipeWatch = nullptr; });
  }
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  ::sigemptyset(&action.sa_mask);
  // Interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signalNumber : EXIT_SIGNALS) {
    // A signal that whoever started the program ignores (nohup, a script's
    // background job) stays ignored: that was asked for.
    struct sigaction inherited {};
    if (::sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace platform
