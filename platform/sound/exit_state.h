// What the exit has reached, as the sound engine's threads and the exit
// signals' handler read it.
#pragma once

#include <csignal>

namespace platform {

// SIGTERM, SIGINT and SIGHUP: a logout, Ctrl+C, a closed terminal.
inline constexpr int EXIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Keeps the exit signals off the calling thread and the threads it starts
// from now on (the sound's, the drivers'): a signal run there could land
// while a library's lock is held, and the exit is the main thread's.
void blockExitSignalsOnThisThread();

// The exit path has saved what the program keeps (platform.h); read on any
// thread.
bool exitSaveIsDone();

// Once the exit path has saved: the status a further exit signal ends the
// process with at once; -1 before. Safe to read in a signal handler.
int exitCodeOnSignal();

}  // namespace platform
