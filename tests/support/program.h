// Runs the program's logic in a unit test: a Program made as for a new run, events delivered through the calls the shell hands the platform,
// the recording platform in place of the desktop.
#pragma once

#include <cstdint>

#include "base/window_events.h"
#include "platform/recording/recording.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"

namespace program {

// Ends the program running (its objects in reverse order), forgets
// everything recorded and makes a new one, as a new run of the program does.
void restart();
// restart, then the start-up of the entry: create, first size, toolbar.
void start();

// The window's events, as the platform delivers them.
void create();
void size();
void paint(const Rect& rect);
int32_t tooltip(int32_t commandId);
void command(int32_t id);
void tick();
void press(int x, int y);
void release(int x, int y);
void move(int x, int y, bool leftHeld = false);
void click(int x, int y);
void rightPress(int x, int y);
void keyDown(Key key, bool repeat = false);
void keyUp(Key key);
// A key pressed and let go that types `letter` on the desktop's layout.
void typeKey(Key key, char letter);
void keyboardLost();
void instrument(uint32_t packedMessage);
void instrumentLost();
void close(CloseReason reason);
// The exit path itself, as the exit commands take it once nothing stands in
// their way.
void exit();

recording::Log& log();

}  // namespace program
