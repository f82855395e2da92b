// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the
// program the way its Exit button does, from the event loop.
#pragma once

#include <functional>

#include "platform/sound/exit_state.h"

namespace platform {

// From now on the first of those signals calls `exitPath` on the main thread,
// from the event loop; every later one is swallowed, so that nothing can
// interrupt or repeat the exit, least of all the settings being saved.
// Signals the program was started ignoring stay ignored. Once the exit path
// has saved (exitSaveDone), a signal ends the process at once.
void watchExitSignals(std::function<void()> exitPath);

}  // namespace platform
