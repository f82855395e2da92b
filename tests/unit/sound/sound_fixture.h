// The program started on the recording platform, with what start-up sent
// forgotten, so that each test reads only the bytes and timer calls it made.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"

using Bytes = std::vector<uint32_t>;
using TimerCalls = std::vector<int64_t>;

constexpr int64_t DISARMED = recording::DISARMED;
// The keyboard's rectangle of the client area, where key drawing invalidates.
const Rect KEYBOARD_AREA{20, 316, 740, 446};

struct SoundTest : ::testing::Test {
  void SetUp() override {
    program::start();
    forget();
  }

  static void forget() {
    program::log().midi.clear();
    program::log().timer.clear();
    program::log().invalidated.clear();
  }

  static const Bytes& sent() { return program::log().midi; }
  static const TimerCalls& timer() { return program::log().timer; }

  // Whether any key drawing reached the window since the last forget.
  static bool keyboardRedrawn() {
    for (const Rect& r : program::log().invalidated)
      if (r.left >= KEYBOARD_AREA.left && r.right <= KEYBOARD_AREA.right && r.top >= KEYBOARD_AREA.top &&
          r.bottom <= KEYBOARD_AREA.bottom)
        return true;
    return false;
  }
};
