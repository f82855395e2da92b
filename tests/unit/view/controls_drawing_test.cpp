// The roller, the volume slider and the key highlights, drawn into the back
// buffer with exactly their own rectangles invalidated.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"
#include "tests/unit/view/view_test_support.h"

namespace {

using namespace viewtest;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    program::start();
    // Start-up invalidates the whole buffer; clearing the log leaves the tests with just the
    // rectangles of their own calls.
    program::log().invalidated.clear();
  }
  // A reference to the live buffer, so later drawing shows through it; copy the image to keep an
  // earlier state.
  const Image& buffer() const { return running().mainView.backBuffer(); }
  std::vector<Rect>& invalidated() { return program::log().invalidated; }
};

TEST_F(Controls, VolumeSliderClampsTheKnobToItsTrack) {
  struct Case {
    int requested, knobTop;
  };
  // The knob's top stays within 326..426, so 300 and 500 are pulled to the ends, while the two
  // limits themselves pass unchanged.
  for (const Case& c : std::vector<Case>{{300, 326}, {500, 426}, {376, 376}, {326, 326}, {426, 426}}) {
    invalidated().clear();
    running().mainView.drawVolumeSlider(c.requested);
    EXPECT_EQ(running().mainView.knobTop(), c.knobTop) << c.requested;
    EXPECT_TRUE(sameBlock(buffer(), 754, c.knobTop, bitmap("IDB_KNOB"), 0, 0, 12, 10)) << c.requested;
    // The panel is redrawn whole, so no earlier knob stays behind.
    EXPECT_TRUE(sameBlock(buffer(), 750, 316, bitmap("IDB_VOLUME"), 0, 0, 20, c.knobTop - 316));
    // With the knob at 376, this compares 446 - 376 - 10 = 60 rows from y = 386 with the panel
    // bitmap from its row 70.
    EXPECT_TRUE(sameBlock(buffer(), 750, c.knobTop + 10, bitmap("IDB_VOLUME"), 0, c.knobTop + 10 - 316, 20,
                          446 - c.knobTop - 10));
    EXPECT_EQ(invalidated(), (std::vector<Rect>{{750, 316, 770, 446}}));
  }
}

TEST_F(Controls, ShowKeyCopiesTheKeysStripFromTheMatchingKeyboard) {
  // The column is counted from the keyboard's left edge, in the bitmaps as in the buffer: C sharp
  // 4 has column 293 and so stands at x = 313.
  struct Case {
    uint8_t note;
    const char* pressedSource;
    int column, width;
  };
  const std::vector<Case> cases = {
      {36, "IDB_KEYBOARD_W", 0, 20},
      {37, "IDB_KEYBOARD_B", 13, 13},
      {61, "IDB_KEYBOARD_B", 293, 13},
      {60, "IDB_KEYBOARD_W", 280, 20},
      {96, "IDB_KEYBOARD_W", 700, 20},
  };
  const Image& rest = bitmap("IDB_KEYBOARD");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "note " << int(c.note));
    const Rect strip{20 + c.column, 316, 20 + c.column + c.width, 446};

    invalidated().clear();
    running().mainView.showKey(c.note, true);
    EXPECT_TRUE(sameBlock(buffer(), strip.left, 316, bitmap(c.pressedSource), c.column, 0, c.width, 130));
    // The pressed bitmap really differs in that strip, so the check above means something.
    EXPECT_FALSE(sameBlock(buffer(), strip.left, 316, rest, c.column, 0, c.width, 130));
    // The neighbouring columns must still be at rest, which shows the copy is no wider than the
    // strip. The first key has no column to its left and the last none to its right, hence the two
    // guards.
    if (c.column > 0) {
      EXPECT_TRUE(sameBlock(buffer(), strip.left - 1, 316, rest, c.column - 1, 0, 1, 130));
    }
    if (strip.right < 740) {
      EXPECT_TRUE(sameBlock(buffer(), strip.right, 316, rest, c.column + c.width, 0, 1, 130));
    }
    EXPECT_EQ(invalidated(), (std::vector<Rect>{strip}));

    // The release also readies the next case: note 60's right neighbour, column 300, lies inside
    // note 61's strip 293..305, so a key left pressed could spoil that check.
    running().mainView.showKey(c.note, false);
    EXPECT_TRUE(sameBlock(buffer(), 20, 316, rest, 0, 0, 720, 130));
    EXPECT_EQ(invalidated(), (std::vector<Rect>{strip, strip}));
  }
}

TEST_F(Controls, AWhiteKeyStripRedrawsItsNeighbourBlackKeyReleased) {
  const Image& rest = bitmap("IDB_KEYBOARD");
  running().mainView.showKey(61, true);  // C sharp 4 over x 313..325
  running().mainView.showKey(62, true);  // D4 over x 320..339
  // The two strips overlap at x = 320..325. D4's copy comes later and takes its whole rectangle
  // from the white-key bitmap, so it covers that part of the pressed C sharp.
  EXPECT_TRUE(sameBlock(buffer(), 320, 316, bitmap("IDB_KEYBOARD_W"), 300, 0, 20, 130));
  // Just the 7 columns 313..319, left of D4's strip, still show C sharp pressed.
  EXPECT_TRUE(sameBlock(buffer(), 313, 316, bitmap("IDB_KEYBOARD_B"), 293, 0, 7, 130));
  EXPECT_FALSE(sameBlock(buffer(), 320, 316, rest, 300, 0, 20, 130));
}

TEST_F(Controls, ResetKeyboardReleasesEveryKey) {
  for (uint8_t note : {36, 37, 61, 72, 95, 96}) running().mainView.showKey(note, true);
  invalidated().clear();
  running().mainView.resetKeyboard();
  EXPECT_TRUE(sameBlock(buffer(), 20, 316, bitmap("IDB_KEYBOARD"), 0, 0, 720, 130));
  // One rectangle for the whole keyboard, 36 white keys * 20 = 720 wide, rather than one for each
  // key released.
  EXPECT_EQ(invalidated(), (std::vector<Rect>{{20, 316, 740, 446}}));
}

TEST_F(Controls, RollerDrawsOneHalfPressedAtMost) {
  struct Case {
    bool up, down;
    int pressedTop, pressedBottom;
  };
  // The rows count from the roller's top, with the lower bound included and the upper excluded.
  // With both flags set the upper half wins; 0, 0 is an empty range, so nothing is pressed.
  const std::vector<Case> cases = {
      {true, false, 0, 19}, {false, true, 19, 38}, {true, true, 0, 19}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    invalidated().clear();
    running().mainView.drawRoller(c.up, c.down);
    EXPECT_TRUE(rollerShows(buffer(), c.pressedTop, c.pressedBottom)) << c.up << c.down;
    EXPECT_EQ(invalidated(), (std::vector<Rect>{{750, 243, 770, 281}}));
  }
}

TEST_F(Controls, RollerBodiesTakeTheirScreenColours) {
  // Centre column of each button body: violet at rest, magenta where pressed.
  running().mainView.drawRoller(false, true);
  // Row 12 lies in the upper half, rows 0..18, and row 25 in the lower, rows 19..37, so pressing
  // down turns just the second sample magenta.
  EXPECT_EQ(buffer().at(760, 243 + 12), VIOLET);
  EXPECT_EQ(buffer().at(760, 243 + 25), MAGENTA);
  // Pressing the other half without a release in between shows that the lower button goes back to
  // violet in the same draw.
  running().mainView.drawRoller(true, false);
  EXPECT_EQ(buffer().at(760, 243 + 12), MAGENTA);
  EXPECT_EQ(buffer().at(760, 243 + 25), VIOLET);
}

}  // namespace
