/*
 * Drives the program from a test by handing window events straight to mainWindowProc, so each
 * helper returns once its event is handled.
 */
#include "tests/support/program.h"

namespace program {

void restart() {
  // The reset sits between the two, so what the destructors record is forgotten and what the
  // constructors record is kept.
  endProgramObjects();
  recording::reset();
  remakeProgramObjects();
}

void start() {
  restart();
  send(WM_CREATE);
  send(WM_SIZE);
  toolbar.create();
}

intptr_t send(uint32_t event, uintptr_t wParam, intptr_t lParam) { return mainWindowProc(event, wParam, lParam); }

void command(int32_t id) { send(WM_COMMAND, uintptr_t(uint32_t(id)), 0); }

void tick() { send(WM_TIMER, TIMER_MAIN, 0); }

void press(int x, int y) { send(WM_LBUTTONDOWN, MK_LBUTTON, packPoint(x, y)); }

void release(int x, int y) { send(WM_LBUTTONUP, 0, packPoint(x, y)); }

void move(int x, int y, bool leftHeld) { send(WM_MOUSEMOVE, leftHeld ? MK_LBUTTON : 0, packPoint(x, y)); }

void click(int x, int y) {
  press(x, y);
  release(x, y);
}

recording::Log& log() { return recording::log(); }

}  // namespace program
