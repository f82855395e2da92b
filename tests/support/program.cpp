/*
 * Passes each test call on as one or two events to the shell that platform::shell() returns,
 * keeping no state of its own. The Program lives in the slot of running_program.h, and restart
 * replaces it and clears the recording together.
 */
#include "tests/support/program.h"

#include "platform/shell_entry.h"

namespace program {

namespace {

const platform::Shell& shell() { return platform::shell(); }

void pointer(PointerAction action, int x, int y, bool leftHeld) { shell().pointer({action, {x, y}, leftHeld}); }

}  // namespace

// The old Program ends before the reset, so anything its destructors record is wiped too, while
// what the new one records as it is made stays.
void restart() {
  endProgram();
  recording::reset();
  makeProgram();
}

void start() {
  restart();
  create();
  size();
  shell().createToolbar();
}

void create() { shell().create(); }

void size() { shell().size(); }

void paint(const Rect& rect) {
  platform::Painter painter;
  shell().paint(painter, rect);
}

int32_t tooltip(int32_t commandId) { return shell().tooltip(commandId); }

void command(int32_t id) { shell().command(Command(id)); }

void tick() { shell().timer(); }

// The held flag tells the state after the event: true for a press, false for the release.
void press(int x, int y) { pointer(PointerAction::LeftPress, x, y, true); }

void release(int x, int y) { pointer(PointerAction::LeftRelease, x, y, false); }

void move(int x, int y, bool leftHeld) { pointer(PointerAction::Move, x, y, leftHeld); }

void click(int x, int y) {
  press(x, y);
  release(x, y);
}

void rightPress(int x, int y) { pointer(PointerAction::RightPress, x, y, false); }

void keyDown(Key key, bool repeat) { shell().key({KeyAction::Press, key, repeat}); }

void keyUp(Key key) { shell().key({KeyAction::Release, key, false}); }

// Both events carry the letter; keyDown and keyUp leave that field at its default.
void typeKey(Key key, char letter) {
  shell().key({KeyAction::Press, key, false, letter});
  shell().key({KeyAction::Release, key, false, letter});
}

void keyboardLost() { shell().keyboardLost(); }

void instrument(uint32_t packedMessage) { shell().instrument({packedMessage}); }

void instrumentLost() { shell().instrumentLost(); }

void close(CloseReason reason) { shell().close(reason); }

// Bypasses the shell; with no Program in the slot, running() makes one first.
void exit() { exitProgram(running(), ExitReport::MessageBox); }

recording::Log& log() { return recording::log(); }

}  // namespace program
