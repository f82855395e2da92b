// The staff's snap grid, note head positions and the key under a keyboard point.
#include <gtest/gtest.h>

#include <vector>

#include "control/app_state.h"
#include "view/main_view.h"

namespace {

// Checks the arithmetic between pixels and music in both directions: pointer to staff slot and
// row, note to head position, and pointer to piano key. Some tests run a table of chosen points
// through one function, others sweep a whole range of rows or columns to catch gaps between such
// points. They share this one layout and only read it, so they can run in any order. Record mode
// has its own table and sweep because it answers fewer keys than the other modes.
const ViewLayout layout = standardLayout();

// The coordinates in the tests below are plain numbers that rely on these metrics, so a changed
// metric shows up here by name. The knob's top travels from 326 to 426, which is 100 pixels.
TEST(ViewLayout, AssignsTheDesignMetrics) {
  EXPECT_EQ(layout.staffRight, 740);
  EXPECT_EQ(layout.timeOriginX, 80);
  EXPECT_EQ(layout.staffBottom, 208);
  EXPECT_EQ(layout.statusTop, 238);
  EXPECT_EQ(layout.statusBottom, 286);
  EXPECT_EQ(layout.rollerLeft, 750);
  EXPECT_EQ(layout.rollerTop, 243);
  EXPECT_EQ(layout.keyboardRight, 740);
  EXPECT_EQ(layout.keyboardTop, 316);
  EXPECT_EQ(layout.blackKeyBottom, 396);
  EXPECT_EQ(layout.keyboardBottom, 446);
  EXPECT_EQ(layout.sliderLeft, 750);
  EXPECT_EQ(layout.knobLeft, 754);
  EXPECT_EQ(layout.knobTopMin, 326);
  EXPECT_EQ(layout.knobTopMax, 426);
  EXPECT_EQ(layout.bufferWidth, 780);
  EXPECT_EQ(layout.bufferHeight, 456);
}

// When hit is false, snappedX and time are not compared and their zeros are only fillers. The row,
// pitch and length still are, because the row is found even when the slot is refused.
struct SnapCase {
  NoteLength noteLength;
  int x, y;
  bool hit;
  int snappedX, snappedY;
  uint16_t time;
  uint8_t length, pitch;
};

// Time runs at two pixels a unit from x 80 and the staff ends at time 320. Whole-note slots are
// thus 128 pixels apart: x 655 is still nearest to 592 (time 256), while 656 is halfway to 720,
// whose time 320 leaves no room for a note. The eraser snaps like a quarter note. Rows are 5
// pixels apart, so y 90 goes to 88 and 91 to 93, and a y past the outer rows is held at 88 or 193.
TEST(SnapToStaff, SnapsToTheNearestSlotAndRow) {
  const std::vector<SnapCase> cases = {
      {NoteLength::Whole, 80, 88, true, 80, 88, 0, 64, 84},
      {NoteLength::Whole, 655, 148, true, 592, 148, 256, 64, 64},
      {NoteLength::Whole, 656, 148, false, 0, 148, 0, 64, 64},
      {NoteLength::Half, 687, 148, true, 656, 148, 288, 32, 64},
      {NoteLength::Half, 688, 148, false, 0, 148, 0, 32, 64},
      {NoteLength::Quarter, 703, 148, true, 688, 148, 304, 16, 64},
      {NoteLength::Quarter, 704, 148, false, 0, 148, 0, 16, 64},
      {NoteLength::Eraser, 703, 148, true, 688, 148, 304, 16, 64},
      {NoteLength::Eraser, 704, 148, false, 0, 148, 0, 16, 64},
      {NoteLength::Whole, 25, 148, true, 80, 148, 0, 64, 64},   // over the clef: slot 0
      {NoteLength::Whole, 143, 148, true, 80, 148, 0, 64, 64},  // just before halfway
      {NoteLength::Whole, 144, 148, true, 208, 148, 64, 64, 64},  // halfway goes to the later slot
      {NoteLength::Whole, 300, 148, true, 336, 148, 128, 64, 64},
      {NoteLength::Whole, 80, 79, true, 80, 88, 0, 64, 84},
      {NoteLength::Whole, 80, 90, true, 80, 88, 0, 64, 84},
      {NoteLength::Whole, 80, 91, true, 80, 93, 0, 64, 83},
      {NoteLength::Whole, 80, 150, true, 80, 148, 0, 64, 64},
      {NoteLength::Whole, 80, 151, true, 80, 153, 0, 64, 62},
      {NoteLength::Whole, 80, 156, true, 80, 158, 0, 64, 60},
      {NoteLength::Whole, 80, 191, true, 80, 193, 0, 64, 48},
      {NoteLength::Whole, 80, 200, true, 80, 193, 0, 64, 48},
      {NoteLength::Whole, 80, 207, true, 80, 193, 0, 64, 48},
  };
  for (const auto& c : cases) {
    const StaffHit hit = snapToStaff(layout, c.noteLength, c.x, c.y);
    SCOPED_TRACE(testing::Message() << "length " << unitsOf(c.noteLength) << " at (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(hit.hit, c.hit);
    EXPECT_EQ(hit.y, c.snappedY);
    EXPECT_EQ(hit.note.pitch, c.pitch);
    EXPECT_EQ(hit.note.length, c.length);
    EXPECT_EQ(hit.note.accidentals, 0);
    if (c.hit) {
      EXPECT_EQ(hit.x, c.snappedX);
      EXPECT_EQ(hit.note.time, c.time);
    }
  }
}

TEST(SnapToStaff, EveryRowGivesItsWhiteKey) {
  // C6 down to C3 on white keys only: three octaves of seven and the final C make 22 rows.
  const uint8_t rows[22] = {84, 83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65, 64, 62, 60, 59, 57, 55, 53, 52, 50, 48};
  for (int k = 0; k < 22; ++k) {
    const StaffHit hit = snapToStaff(layout, NoteLength::Quarter, 100, 88 + 5 * k);
    EXPECT_EQ(hit.note.pitch, rows[k]) << "row " << k;
    EXPECT_EQ(hit.y, 88 + 5 * k);
  }
}

TEST(NotePosition, PlacesTheHeadByTimeAndPitch) {
  struct Case {
    uint16_t time;
    uint8_t pitch;
    Point expected;
  };
  // Heads may stand beyond the rows a click can reach: C7 is seven rows above C6, 88 - 35 = 53.
  // Pitch 61 shares y 153 with D4, since a black key takes the row of the white key above it.
  const std::vector<Case> cases = {
      {64, 60, {208, 158}}, {0, 71, {80, 128}}, {0, 96, {80, 53}},  {0, 36, {80, 228}},
      {0, 61, {80, 153}},   {0, 84, {80, 88}},  {0, 48, {80, 193}}, {304, 72, {688, 123}},
      {0, 20, {80, 228}},  // below C2: the row of C2
  };
  for (const auto& c : cases) {
    const Point p = notePosition(layout, NoteEvent{c.time, 16, c.pitch, 0});
    // Without the cast the stream would print the uint8_t pitch as a character.
    EXPECT_EQ(p, c.expected) << "pitch " << int(c.pitch) << " at " << c.time;
  }
}

TEST(NotePosition, InvertsTheSnapRows) {
  for (int y = 88; y <= 193; y += 5) {
    const StaffHit hit = snapToStaff(layout, NoteLength::Whole, 80, y);
    EXPECT_EQ(notePosition(layout, hit.note).y, y);
  }
}

struct KeyCase {
  Mode mode;
  int x, y;
  uint8_t note;  // 0: no hit
};

TEST(HitKeyboard, FindsTheKeyZone) {
  // White keys are 20 pixels wide from x 20, so x 319 is still C4 and 320 is D4. Down to y 396 the
  // black keys count too: C sharp 2 covers x 34 to 46, and x 40 changes from 37 to 38 between y
  // 396 and 397.
  const std::vector<KeyCase> cases = {
      {Mode::Keyboard, 20, 400, 36},  {Mode::Keyboard, 739, 400, 96}, {Mode::Keyboard, 33, 350, 36},  {Mode::Keyboard, 34, 350, 37},
      {Mode::Keyboard, 46, 350, 37},  {Mode::Keyboard, 47, 350, 38},  {Mode::Keyboard, 40, 396, 37},  {Mode::Keyboard, 40, 397, 38},
      {Mode::Keyboard, 159, 350, 47}, {Mode::Keyboard, 160, 350, 48}, {Mode::Keyboard, 300, 420, 60}, {Mode::Keyboard, 319, 420, 60},
      {Mode::Keyboard, 320, 420, 62}, {Mode::Keyboard, 313, 350, 60}, {Mode::Keyboard, 314, 350, 61}, {Mode::Keyboard, 734, 350, 96}, {Mode::Keyboard, 733, 350, 96},
      {Mode::Keyboard, 720, 317, 96}, {Mode::Hearing, 34, 350, 37},   {Mode::Game, 326, 350, 61},
  };
  for (const auto& c : cases)
    EXPECT_EQ(int(hitKeyboard(layout, c.mode, c.x, c.y)), int(c.note)) << "(" << c.x << ", " << c.y << ")";
}

TEST(HitKeyboard, EveryPointOutsideRecordModeHits) {
  // These are rows just inside the top and bottom edges and the two rows where the black keys end.
  for (int y : {317, 396, 397, 445})
    for (int x = 20; x < 740; ++x) {
      const int note = hitKeyboard(layout, Mode::Keyboard, x, y);
      ASSERT_GE(note, 36) << x << ", " << y;
      ASSERT_LE(note, 96) << x << ", " << y;
    }
}

TEST(HitKeyboard, RecordModeAnswersOnlyTheWhiteKeysC3ToC6) {
  // A black key answers 0 here; it does not fall through to the white key beneath it.
  const std::vector<KeyCase> cases = {
      {Mode::Record, 160, 420, 48},  // C3, white row
      {Mode::Record, 160, 350, 48},  // C3, black-key row
      {Mode::Record, 174, 350, 0},   // C sharp 3, both ends of its zone
      {Mode::Record, 186, 350, 0},   {Mode::Record, 150, 420, 0},  // B2
      {Mode::Record, 150, 350, 0},   {Mode::Record, 580, 420, 84},  // C6
      {Mode::Record, 580, 350, 84},  {Mode::Record, 600, 420, 0},  // D6
      {Mode::Record, 608, 350, 0},   {Mode::Record, 314, 350, 0},  // C sharp 4
      {Mode::Record, 300, 420, 60},  {Mode::Record, 739, 400, 0},  // C7
      {Mode::Record, 739, 350, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(int(hitKeyboard(layout, c.mode, c.x, c.y)), int(c.note)) << "(" << c.x << ", " << c.y << ")";
}

TEST(HitKeyboard, RecordModeSoundsExactlyTheStaffRange) {
  for (int y : {350, 420}) {
    for (int x = 20; x < 740; ++x) {
      const int note = hitKeyboard(layout, Mode::Record, x, y);
      if (note == 0) continue;
      EXPECT_GE(note, 48);
      EXPECT_LE(note, 84);
      // Comparing with the white row at the same x proves that a point between black keys answers
      // with its own key, not a neighbour's.
      EXPECT_EQ(note, hitKeyboard(layout, Mode::Keyboard, x, 420)) << "a white key in either row at x " << x;
    }
  }
}

}  // namespace
