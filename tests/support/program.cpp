#include "tests/support/program.h"

#include <memory>

namespace program {

void restart() {
  std::destroy_at(&keyInput);
  std::destroy_at(&toolbar);
  std::destroy_at(&mainView);
  std::destroy_at(&appState);
  std::destroy_at(&midiOut);
  std::destroy_at(&settingsFile);
  std::destroy_at(&noteSequence);
  recording::reset();
  std::construct_at(&noteSequence);
  std::construct_at(&settingsFile);
  std::construct_at(&midiOut);
  std::construct_at(&appState);
  std::construct_at(&mainView);
  std::construct_at(&toolbar);
  std::construct_at(&keyInput);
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
