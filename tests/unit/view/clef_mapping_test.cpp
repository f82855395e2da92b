// The bass clef's and the grand staff's rows: every writable row snaps to its
// pitch and staff and the pitch is drawn back on that row, the rows between
// and beyond snap to the nearest writable one, middle C stands on either
// staff of the grand staff, and Record mode's keys follow the clef.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_notes.h"
#include "control/app_state.h"
#include "view/main_view.h"

namespace {

const ViewLayout layout = standardLayout();
const ViewLayout grandLayout = standardLayout(GRAND_STAFF_LOWER_OFFSET);

struct Row {
  int y;
  uint8_t pitch;
  uint8_t staff;
};

// Written out by hand from the staves as a musician reads them: the bass
// staff's lines G2 B2 D3 F3 A3 on the treble staff's rows 148..108.
const std::vector<Row> BASS_ROWS = {
    {88, 64, UpperStaff},  {93, 62, UpperStaff},  {98, 60, UpperStaff},  {103, 59, UpperStaff},
    {108, 57, UpperStaff}, {113, 55, UpperStaff}, {118, 53, UpperStaff}, {123, 52, UpperStaff},
    {128, 50, UpperStaff}, {133, 48, UpperStaff}, {138, 47, UpperStaff}, {143, 45, UpperStaff},
    {148, 43, UpperStaff}, {153, 41, UpperStaff}, {158, 40, UpperStaff}, {163, 38, UpperStaff},
    {168, 36, UpperStaff},
};

// The grand staff: the treble staff's rows from C6 down to B3 under middle C's
// ledger line, then the bass staff 80 pixels lower from middle C on its ledger
// line down to C2.
const std::vector<Row> GRAND_ROWS = {
    {88, 84, UpperStaff},  {93, 83, UpperStaff},  {98, 81, UpperStaff},  {103, 79, UpperStaff},
    {108, 77, UpperStaff}, {113, 76, UpperStaff}, {118, 74, UpperStaff}, {123, 72, UpperStaff},
    {128, 71, UpperStaff}, {133, 69, UpperStaff}, {138, 67, UpperStaff}, {143, 65, UpperStaff},
    {148, 64, UpperStaff}, {153, 62, UpperStaff}, {158, 60, UpperStaff}, {163, 59, UpperStaff},
    {178, 60, LowerStaff}, {183, 59, LowerStaff}, {188, 57, LowerStaff}, {193, 55, LowerStaff},
    {198, 53, LowerStaff}, {203, 52, LowerStaff}, {208, 50, LowerStaff}, {213, 48, LowerStaff},
    {218, 47, LowerStaff}, {223, 45, LowerStaff}, {228, 43, LowerStaff}, {233, 41, LowerStaff},
    {238, 40, LowerStaff}, {243, 38, LowerStaff}, {248, 36, LowerStaff},
};

void expectRows(const ViewLayout& l, int32_t clef, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.y));
    // The row itself and the pixels nearer to it than to any other row.
    for (int y = row.y - 2; y <= row.y + 2; ++y) {
      const StaffHit hit = snapToStaff(l, NoteLength::Quarter, 100, y, clef);
      ASSERT_TRUE(hit.hit);
      EXPECT_EQ(hit.y, row.y) << y;
      EXPECT_EQ(hit.note.pitch, row.pitch) << y;
      EXPECT_EQ(hit.note.staff, row.staff) << y;
    }
    // And back: the note a click writes is drawn on the row clicked.
    const StaffHit hit = snapToStaff(l, NoteLength::Quarter, 100, row.y, clef);
    EXPECT_EQ(notePosition(l, hit.note, clef), (Point{112, row.y}));
  }
}

TEST(ClefMapping, EveryBassRowWritesItsPitchAndDrawsItBack) { expectRows(layout, BassClef, BASS_ROWS); }

TEST(ClefMapping, EveryGrandStaffRowWritesItsPitchAndStaffAndDrawsItBack) {
  expectRows(grandLayout, GrandStaff, GRAND_ROWS);
}

TEST(ClefMapping, PointsBeyondAndBetweenTheStavesTakeTheNearestWritableRow) {
  struct Case {
    int32_t clef;
    int y;
    int snappedY;
    uint8_t pitch, staff;
  };
  const Case cases[] = {
      {BassClef, 79, 88, 64, UpperStaff},     // over the top: E4
      {BassClef, 171, 168, 36, UpperStaff},   // under C2's row
      {BassClef, 207, 168, 36, UpperStaff},
      {GrandStaff, 79, 88, 84, UpperStaff},
      {GrandStaff, 166, 163, 59, UpperStaff},  // between the staves, nearer B3 over it
      {GrandStaff, 170, 163, 59, UpperStaff},
      {GrandStaff, 171, 178, 60, LowerStaff},  // nearer middle C on the bass staff
      {GrandStaff, 251, 248, 36, LowerStaff},
      {GrandStaff, 287, 248, 36, LowerStaff},
  };
  for (const Case& c : cases) {
    const StaffHit hit = snapToStaff(grandLayout, NoteLength::Whole, 80, c.y, c.clef);
    EXPECT_EQ(hit.y, c.snappedY) << c.clef << " y " << c.y;
    EXPECT_EQ(hit.note.pitch, c.pitch) << c.clef << " y " << c.y;
    EXPECT_EQ(hit.note.staff, c.staff) << c.clef << " y " << c.y;
  }
}

TEST(ClefMapping, MiddleCIsDrawnOnTheStaffItWasWrittenOn) {
  const NoteEvent upper{64, unitsOf(NoteLength::Whole), 60, 0, UpperStaff};
  const NoteEvent lower{64, unitsOf(NoteLength::Whole), 60, 0, LowerStaff};
  EXPECT_EQ(notePosition(grandLayout, upper, GrandStaff), (Point{208, 158}));
  EXPECT_EQ(notePosition(grandLayout, lower, GrandStaff), (Point{208, 178}));
  // A single staff has one place for it, whatever the note says.
  EXPECT_EQ(notePosition(layout, lower, TrebleClef), (Point{208, 158}));
  EXPECT_EQ(notePosition(layout, lower, BassClef), (Point{208, 98}));
  // Between white keys a pitch takes the row of the white key above it.
  EXPECT_EQ(notePosition(layout, NoteEvent{0, unitsOf(NoteLength::Whole), 44, 0}, BassClef).y, 143);
}

TEST(ClefMapping, TheGrandStaffMakesTheStaffAreaTallerAndMovesTheRestDown) {
  EXPECT_EQ(grandLayout.staffTop, layout.staffTop);
  EXPECT_EQ(grandLayout.staffBottom, layout.staffBottom + 80);
  EXPECT_EQ(grandLayout.statusTop, layout.statusTop + 80);
  EXPECT_EQ(grandLayout.rollerTop, layout.rollerTop + 80);
  EXPECT_EQ(grandLayout.keyboardTop, layout.keyboardTop + 80);
  EXPECT_EQ(grandLayout.blackKeyBottom, layout.blackKeyBottom + 80);
  EXPECT_EQ(grandLayout.knobTopMax, layout.knobTopMax + 80);
  EXPECT_EQ(grandLayout.bufferHeight, 456 + 80);
  EXPECT_EQ(grandLayout.bufferWidth, layout.bufferWidth);
}

TEST(ClefMapping, RecordModeTakesTheWhiteKeysTheClefCanWrite) {
  struct Case {
    int32_t clef;
    uint8_t lowest, highest;
  };
  const Case cases[] = {{TrebleClef, 48, 84}, {BassClef, 36, 64}, {GrandStaff, 36, 84}};
  for (const Case& c : cases) {
    for (int note = FIRST_KEY_NOTE; note <= LAST_KEY_NOTE; ++note) {
      const bool expected = !isBlackKey(note) && note >= c.lowest && note <= c.highest;
      EXPECT_EQ(recordModeAnswers(uint8_t(note), c.clef), expected) << c.clef << " note " << note;
    }
  }
  // From the keyboard: G2's white key and E4's, and F4 refused, in the bass clef.
  const ViewLayout& l = layout;
  const int whiteRow = l.blackKeyBottom + 10;
  EXPECT_EQ(hitKeyboard(l, Mode::Record, l.keyboardLeft + 4 * l.whiteKeyWidth + 5, whiteRow, BassClef), 43);
  EXPECT_EQ(hitKeyboard(l, Mode::Record, l.keyboardLeft + 16 * l.whiteKeyWidth + 5, whiteRow, BassClef), 64);
  EXPECT_EQ(hitKeyboard(l, Mode::Record, l.keyboardLeft + 17 * l.whiteKeyWidth + 5, whiteRow, BassClef), 0);
  EXPECT_EQ(hitKeyboard(l, Mode::Record, l.keyboardLeft + 4 * l.whiteKeyWidth + 5, whiteRow, TrebleClef), 0);
  EXPECT_EQ(staffForKey(GrandStaff, 60), UpperStaff);
  EXPECT_EQ(staffForKey(GrandStaff, 59), LowerStaff);
  EXPECT_EQ(staffForKey(BassClef, 40), UpperStaff);
}

}  // namespace
