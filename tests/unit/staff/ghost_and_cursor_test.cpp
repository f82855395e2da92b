// The ghost note that follows the pointer over the staff, and the Record
// cursor's placement on the grid of the current note length.
#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

// E4 (the bottom line) in the Whole grid: slots at x 80 and 208.
constexpr int ROW_E4 = 148;

// Twenty pixels wide, the width of a ledger line, over the staff's rows 78 to 207; the right and
// bottom edges are exclusive.
Rect column(int x) { return {x - 10, 78, x + 10, 208}; }

struct GhostNote : StaffTest {};

// Both checks rest on one picture of the empty staff: the ghost's column must differ from it, and
// must equal it again once the ghost has moved on.
TEST_F(GhostNote, IsDrawnInItsColumnAndRestoredExactlyAtTheNextSlot) {
  const Image empty = running().mainView.backBuffer();
  program::log().invalidated.clear();

  // The point (85, 149) snaps to slot x = 80 and row 148.
  program::move(85, ROW_E4 + 1);
  EXPECT_TRUE(running().mainView.ghostShown());
  EXPECT_EQ(running().mainView.ghostX(), 80);
  EXPECT_EQ(running().mainView.ghostY(), ROW_E4);
  EXPECT_GT(differences(empty, column(80)), 20);
  // Equal counts for the whole staff and for the column mean that no pixel outside the column
  // changed.
  EXPECT_EQ(differences(empty, STAFF_RECT), differences(empty, column(80))) << "drawn outside its column";
  ASSERT_FALSE(program::log().invalidated.empty());
  // The invalidated area reaches 25 pixels to either side of the head, beyond the 20-pixel column
  // that is compared.
  EXPECT_EQ(program::log().invalidated.back(), (Rect{55, 78, 105, 208}));
  // Kept so that the shape drawn at x = 80 can be compared pixel by pixel with the one at x = 208.
  const Image withGhost = running().mainView.backBuffer();

  // Moving within the slot draws nothing again.
  program::log().invalidated.clear();
  // Row 146 is still nearest to 148 (the next row up is 143), so the snapped place is unchanged
  // and nothing may be invalidated.
  program::move(100, ROW_E4 - 2);
  EXPECT_TRUE(program::log().invalidated.empty());

  program::move(210, ROW_E4);
  EXPECT_EQ(running().mainView.ghostX(), 208);
  EXPECT_EQ(differences(empty, column(80)), 0) << "the first column is not restored";
  EXPECT_GT(differences(empty, column(208)), 20);
  EXPECT_EQ(differences(empty, STAFF_RECT), differences(empty, column(208)));
  // The same note, drawn one slot on.
  for (int y = 78; y < 208; ++y)
    for (int i = -10; i < 10; ++i)
      ASSERT_EQ(at(208 + i, y) == empty.at(208 + i, y), withGhost.at(80 + i, y) == empty.at(80 + i, y)) << i << "," << y;
}

TEST_F(GhostNote, LooksExactlyLikeTheNoteAClickWrites) {
  program::move(300, ROW_E4);  // the Whole slot of time 128
  ASSERT_TRUE(running().mainView.ghostShown());
  const Image withGhost = running().mainView.backBuffer();
  program::click(300, ROW_E4);
  ASSERT_EQ(userNotes(), (std::vector<NoteEvent>{{128, 64, 64, 0}}));
  // With the ghost gone, the picture compared next is that of the written note and not a ghost
  // left standing on top of it.
  EXPECT_FALSE(running().mainView.ghostShown());
  EXPECT_EQ(differences(withGhost, STAFF_RECT), 0);
}

TEST_F(GhostNote, LeavingTheStaffTakesItAway) {
  const Image empty = running().mainView.backBuffer();
  program::move(90, 100);  // A5: a ledger line at 98 comes with the ghost
  ASSERT_TRUE(running().mainView.ghostShown());
  // x = 70 is the left end of the ledger line, clear of the note head, so black here can only be
  // the line.
  EXPECT_EQ(at(70, 98), BLACK);
  // Row 220 lies below the staff, which ends at 208.
  program::move(90, 220);
  EXPECT_FALSE(running().mainView.ghostShown());
  EXPECT_EQ(differences(empty, STAFF_RECT), 0);
}

TEST_F(GhostNote, IsNeverShownInRecordOrGameMode) {
  for (int mode : {CMD_MODE_RECORD, CMD_MODE_GAME}) {
    program::command(CMD_MODE_KEYBOARD);
    program::command(mode);
    // Taken after the mode change, because each mode draws its own guide lines or cursor.
    const Image before = running().mainView.backBuffer();
    program::move(300, ROW_E4);
    EXPECT_FALSE(running().mainView.ghostShown()) << mode;
    EXPECT_EQ(differences(before, STAFF_RECT), 0) << mode;
  }
}

// --- The Record cursor -------------------------------------------------------

struct CursorCase {
  const char* name;
  NoteLength noteLength;
  int32_t cursorBefore;
  // A base of -1 stands for the cursor's present place: from 48 with no advance, a whole note's
  // grid gives 64.
  int32_t base, advance;
  int32_t cursorAfter;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

// The target is base + advance, rounded up to a multiple of the note length: 200 on the whole grid
// of 64 becomes 256, and 288 + 32 = 320 is the end of the grid, which is still a valid place. A
// target past 320, or the eraser as the length, leaves the cursor as it was.
const CursorCase CURSOR_CASES[] = {
    {"StartWithHalf", NoteLength::Half, 96, 0, 0, 0},
    {"OnABoundaryStays", NoteLength::Whole, 64, -1, 0, 64},
    {"UpToTheNextWholeBoundary", NoteLength::Whole, 48, -1, 0, 64},
    {"PastTheLastHalfNoteIsTheEnd", NoteLength::Half, 0, 288, 32, 320},
    {"PastAQuarterNote", NoteLength::Quarter, 16, 16, 16, 32},
    {"ClickedSlotOfAHalfNote", NoteLength::Half, 0, 96, 0, 96},
    {"WholeOffTheGridRoundsUp", NoteLength::Whole, 0, 200, 0, 256},
    {"EndStaysAtTheEnd", NoteLength::Quarter, 320, -1, 0, 320},
    {"EraserChangesNothing", NoteLength::Eraser, 48, 0, 0, 48},
    {"EraserIgnoresTheCurrent", NoteLength::Eraser, 100, -1, 0, 100},
    {"BeyondTheGridChangesNothing", NoteLength::Quarter, 32, 400, 0, 32},
};

// Pure placement: no drawing is looked at.
struct RecordCursor : ::testing::TestWithParam<CursorCase> {
  void SetUp() override { program::start(); }
};

TEST_P(RecordCursor, MovesToTheFirstBoundaryAtOrAfterTheTarget) {
  const CursorCase& c = GetParam();
  program::command(CMD_MODE_RECORD);
  // Length and cursor are set directly, since choosing a length by command can itself move the
  // cursor and spoil the starting value.
  forceState().noteLength() = c.noteLength;
  forceView().recordCursor() = c.cursorBefore;
  running().mainView.placeRecordCursor(c.base, c.advance);
  EXPECT_EQ(running().mainView.recordCursor(), c.cursorAfter);
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Staff, RecordCursor, ::testing::ValuesIn(CURSOR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffTest, ChoosingWholeAfterQuarterMovesTheCursorUpAndRedrawsIt) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  // 48 is a quarter boundary (3 x 16) but not a whole one, so choosing Whole has to move it to 64,
  // drawn at 80 + 2 x 64 = 208.
  forceView().recordCursor() = 48;
  program::command(CMD_WHOLE);
  EXPECT_EQ(running().mainView.recordCursor(), 64);
  EXPECT_EQ(columnsWith(CURSOR_RED), (std::vector<int>{208}));
}

TEST_F(StaffTest, NewPutsTheCursorBackAtTheStart) {
  program::command(CMD_MODE_RECORD);
  forceView().recordCursor() = 192;
  program::command(CMD_NEW);
  EXPECT_EQ(running().mainView.recordCursor(), 0);
  // A single red column also shows that the line at the old place, x = 464, is gone.
  EXPECT_EQ(columnsWith(CURSOR_RED), (std::vector<int>{80}));
}

}  // namespace
