// The program a test runs, made and ended by the test as a run of the
// program makes and ends it.
#pragma once

#include <cstdlib>
#include <optional>

#include "shell/program.h"

namespace test_support {

inline std::optional<Program>& runningSlot() {
  static std::optional<Program> slot;
  return slot;
}

// The program ends at the test's exit before what it made lives on in the
// platform (the sound port, made with the first program), which it closes.
inline void endAtExit() {
  static const bool registered = std::atexit([] { runningSlot().reset(); }) == 0;
  (void)registered;
}

}  // namespace test_support

// The program made last; one is made as a run makes it if none was.
inline Program& running() {
  std::optional<Program>& slot = test_support::runningSlot();
  if (!slot) slot.emplace();
  test_support::endAtExit();
  return *slot;
}

// Ends the program running, if any, and makes a new one.
inline Program& makeProgram() {
  test_support::runningSlot().reset();
  Program& made = test_support::runningSlot().emplace();
  test_support::endAtExit();
  return made;
}

inline void endProgram() { test_support::runningSlot().reset(); }
