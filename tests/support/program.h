// Runs the program's logic in a unit test: the six objects rebuilt as for a
// new run, events delivered through the routing function, the recording
// platform in place of the desktop.
#pragma once

#include <cstdint>

#include "base/window_events.h"
#include "platform/recording/recording.h"
#include "shell/main_window.h"
#include "shell/program_objects.h"

namespace program {

// Destroys the program's objects in reverse order, forgets everything recorded and
// constructs them again in order, as a new run of the program does.
void restart();
// restart, then the start-up of the entry: create, first size, toolbar.
void start();

intptr_t send(uint32_t event, uintptr_t wParam = 0, intptr_t lParam = 0);
void command(int32_t id);
void tick();
void press(int x, int y);
void release(int x, int y);
void move(int x, int y, bool leftHeld = false);
void click(int x, int y);

recording::Log& log();

}  // namespace program
