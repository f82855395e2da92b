// The back buffer as the first layout step leaves it, the repaint rule and
// the later sizing events that must leave everything alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/program.h"
#include "tests/unit/view/view_test_support.h"

namespace {

using namespace viewtest;

class BackBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    writeSettings(70, 0);
    program::start();
  }
  void TearDown() override { std::filesystem::remove("vk.ini"); }
  const Image& buffer() const { return running().mainView.backBuffer(); }
};

TEST_F(BackBuffer, IsMadeAtTheWindowSize) {
  EXPECT_TRUE(running().mainView.made());
  EXPECT_EQ(buffer().width, 780);
  EXPECT_EQ(buffer().height, 456);
  EXPECT_EQ(running().mainView.restoreStrip().width, 20);
  EXPECT_EQ(running().mainView.restoreStrip().height, 130);
  EXPECT_TRUE(sameBlock(running().mainView.noteSprites(), 0, 0, bitmap("IDB_NOTE"), 0, 0, 36, 36));
}

TEST_F(BackBuffer, KeepsTheBackgroundOutsideTheAreas) {
  const std::vector<Rect> gaps = {
      {0, 0, 780, 78},      // behind the running().toolbar, above the staff
      {0, 78, 20, 456},     // left margin
      {740, 78, 750, 456},  // between the staff, status line, keyboard and the controls
      {770, 78, 780, 456},  // right margin
      {20, 208, 740, 238},  // between the staff and the status line
      {20, 286, 740, 316},  // between the status line and the keyboard
      {20, 446, 780, 456},  // bottom margin
      {750, 78, 770, 243},  // above the roller
      {750, 281, 770, 316},  // between the roller and the slider
  };
  for (const Rect& gap : gaps)
    for (int y = gap.top; y < gap.bottom; ++y)
      for (int x = gap.left; x < gap.right; ++x)
        ASSERT_EQ(buffer().at(x, y), BACKGROUND) << "(" << x << ", " << y << ")";
}

TEST_F(BackBuffer, ShowsTheKeyboardAtRest) {
  EXPECT_TRUE(sameBlock(buffer(), 20, 316, bitmap("IDB_KEYBOARD"), 0, 0, 720, 130));
}

TEST_F(BackBuffer, ShowsTheRollerAtRest) { EXPECT_TRUE(rollerShows(buffer(), 0, 0)); }

TEST_F(BackBuffer, PlacesTheKnobAtTheVolumeFromTheSettingsFile) {
  ASSERT_EQ(running().midiOut.volume(), 70);
  EXPECT_EQ(running().mainView.knobTop(), 356);
  EXPECT_TRUE(sameBlock(buffer(), 754, 356, bitmap("IDB_KNOB"), 0, 0, 12, 10));
  // The panel shows around the knob.
  EXPECT_TRUE(sameBlock(buffer(), 750, 316, bitmap("IDB_VOLUME"), 0, 0, 20, 40));
  EXPECT_TRUE(sameBlock(buffer(), 750, 366, bitmap("IDB_VOLUME"), 0, 50, 20, 80));
  EXPECT_TRUE(sameBlock(buffer(), 750, 356, bitmap("IDB_VOLUME"), 0, 40, 4, 10));
}

TEST_F(BackBuffer, InvalidatesTheWholeBufferForTheFirstPaint) {
  const auto& rects = program::log().invalidated;
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.back(), (Rect{0, 0, 780, 456}));
}

TEST_F(BackBuffer, PaintCopiesExactlyTheInvalidRectangle) {
  program::paint({100, 320, 140, 400});
  ASSERT_EQ(program::log().painted.size(), 1u);
  EXPECT_EQ(program::log().painted[0], (Rect{100, 320, 140, 400}));
}

TEST_F(BackBuffer, ALaterSizingEventRemakesNothing) {
  running().mainView.drawVolumeSlider(400);
  running().mainView.showKey(60, true);
  forceView().ghostShown() = true;
  const Image before = buffer();
  const Pixel* storage = buffer().pixels.data();
  program::log().invalidated.clear();

  program::size();

  EXPECT_EQ(buffer().pixels.data(), storage);
  EXPECT_EQ(buffer().pixels, before.pixels);
  EXPECT_EQ(running().mainView.knobTop(), 400);
  EXPECT_FALSE(running().mainView.ghostShown());
  EXPECT_TRUE(program::log().invalidated.empty());
  EXPECT_EQ(running().mainView.layout().keyboardBottom, 446);
}

}  // namespace
