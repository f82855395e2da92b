// What the staff and status tests share: the program started afresh, the
// colours of the line strips, and ways to read the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "tests/support/program.h"

namespace staff_test {

constexpr Pixel WHITE = rgb(255, 255, 255);
constexpr Pixel BLACK = rgb(0, 0, 0);
constexpr Pixel GUIDE_BLUE = rgb(166, 202, 240);
constexpr Pixel CURSOR_RED = rgb(255, 0, 0);
// Row 1 of the line strips: light blue or red, never a staff line.
constexpr int STRIP_ROW = 109;
const Rect STAFF_RECT{20, 78, 740, 208};
const Rect STATUS_RECT{20, 238, 740, 286};

inline Pixel at(int x, int y) { return running().mainView.backBuffer().at(x, y); }

// The staff columns whose pixel on `row` has exactly `colour`.
inline std::vector<int> columnsWith(Pixel colour, int row = STRIP_ROW) {
  std::vector<int> xs;
  for (int x = STAFF_RECT.left; x < STAFF_RECT.right; ++x)
    if (at(x, row) == colour) xs.push_back(x);
  return xs;
}

inline std::vector<int> arithmetic(int first, int step, int count) {
  std::vector<int> xs;
  for (int k = 0; k < count; ++k) xs.push_back(first + k * step);
  return xs;
}

// Points of `rect` where the back buffer differs from `before`.
inline int differences(const Image& before, const Rect& rect) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) count += before.at(x, y) != at(x, y);
  return count;
}

// The notes on the staff, in the order written.
inline std::vector<NoteEvent> userNotes() {
  return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount()};
}

// Redraws the staff through a command; the note-length commands always redraw.
inline void redrawWithCurrentLength() {
  switch (running().appState.noteLength()) {
    case NoteLength::Whole: program::command(CMD_WHOLE); break;
    case NoteLength::Half: program::command(CMD_HALF); break;
    case NoteLength::Quarter: program::command(CMD_QUARTER); break;
    default: program::command(CMD_ERASER); break;
  }
}

struct StaffTest : ::testing::Test {
  void SetUp() override {
    program::start();
    ASSERT_TRUE(running().mainView.made());
    ASSERT_EQ(platform::loadBitmap("IDB_STUFF").width, 720) << "resources/IDB_STUFF.png";
    ASSERT_EQ(platform::loadBitmap("IDB_NOTE").width, 36) << "resources/IDB_NOTE.png";
    ASSERT_EQ(platform::loadBitmap("IDB_BLUELINE").height, 40) << "resources/IDB_BLUELINE.png";
    ASSERT_EQ(platform::loadBitmap("IDB_REDLINE").height, 40) << "resources/IDB_REDLINE.png";
  }
};

}  // namespace staff_test
