// Writing, erasing and recording notes with the mouse, as the staff shows them.
#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

// The white-key row; white key k has its middle at x = 30 + 20 k.
constexpr int WHITE_ROW = 420;
// The keyboard starts at x = 20 and a white key is 20 wide, so C4, index 14, is clicked at 20 +
// 280 + 10 = 310.
constexpr int whiteKeyX(int index) { return 20 + 20 * index + 10; }
constexpr int C4 = 14, D4 = 15, E4 = 16;
// C sharp 4 in the black-key row: octave 2 starts at x 300, its zone is 14..26.
constexpr int C_SHARP_4_X = 320, BLACK_ROW = 350;

void playWhiteKey(int index) {
  program::press(whiteKeyX(index), WHITE_ROW);
  program::release(whiteKeyX(index), WHITE_ROW);
}

struct StaffMouse : StaffTest {
  // The assertion needs a void function and, when it fails, leaves just this helper; the calling
  // test goes on.
  void enterRecordWithQuarter() {
    program::command(CMD_MODE_RECORD);
    program::command(CMD_QUARTER);
    ASSERT_EQ(running().mainView.recordCursor(), 0);
  }
};

TEST_F(StaffMouse, RecordWritesEachPlayedKeyAtTheCursor) {
  enterRecordWithQuarter();
  for (int key : {C4, D4, E4}) playWhiteKey(key);
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 16, 60, 0}, {16, 16, 62, 0}, {32, 16, 64, 0}}));
  EXPECT_EQ(running().mainView.recordCursor(), 48);
  // A time unit is two pixels wide and time 0 stands at x = 80, so the cursor at 48 is drawn at 80
  // + 2 * 48 = 176.
  EXPECT_EQ(columnsWith(CURSOR_RED), (std::vector<int>{176}));
}

TEST_F(StaffMouse, RecordIgnoresABlackKey) {
  enterRecordWithQuarter();
  const Image before = running().mainView.backBuffer();
  // Cleared after the mode commands, so the empty log below speaks for the press and release
  // alone.
  program::log().midi.clear();
  program::press(C_SHARP_4_X, BLACK_ROW);
  program::release(C_SHARP_4_X, BLACK_ROW);
  EXPECT_TRUE(userNotes().empty());
  EXPECT_EQ(running().mainView.recordCursor(), 0);
  EXPECT_TRUE(program::log().midi.empty());
  EXPECT_EQ(differences(before, STAFF_RECT), 0);
}

TEST_F(StaffMouse, TheLastSlotFillsTheStaffAndTheCursorLineGoes) {
  enterRecordWithQuarter();
  // 304 is the last quarter slot, 320 - 16. Setting it directly saves playing the nineteen notes
  // before it.
  forceView().recordCursor() = 304;
  playWhiteKey(C4);
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{304, 16, 60, 0}}));
  EXPECT_EQ(running().mainView.recordCursor(), 320);
  // Time 320 would fall at x = 720, still inside the columns searched, so an empty result means
  // the line was not drawn.
  EXPECT_TRUE(columnsWith(CURSOR_RED).empty());

  // A full staff: keys only sound.
  program::log().midi.clear();
  playWhiteKey(D4);
  // One note is on the staff, so it is the cursor at 320 that refuses the second key, not the
  // number of notes.
  EXPECT_EQ(userNotes().size(), 1u);
  EXPECT_FALSE(program::log().midi.empty());
}

TEST_F(StaffMouse, ARecordClickOnTheStaffMovesTheCursorOnly) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_HALF);
  program::click(80 + 2 * 96 + 5, 148);  // the Half slot of time 96
  EXPECT_EQ(running().mainView.recordCursor(), 96);
  EXPECT_TRUE(userNotes().empty());
  EXPECT_EQ(columnsWith(CURSOR_RED), (std::vector<int>{272}));
}

TEST_F(StaffMouse, AClickWritesTheSnappedNoteOnce) {
  program::click(300, 148);
  // x = 300 is time (300 - 80) / 2 = 110, which snaps to 128, the nearest multiple of a whole
  // note's 64 units.
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{128, 64, 64, 0}}));
  const Image once = running().mainView.backBuffer();
  program::click(300, 148);
  EXPECT_EQ(userNotes().size(), 1u);
  EXPECT_EQ(differences(once, STAFF_RECT), 0);
}

TEST_F(StaffMouse, TheEraserTakesAWholeNoteAwayAtItsQuarterSlot) {
  program::command(CMD_ERASER);
  // Taken with the eraser selected, like the image it is compared with at the end, so the selected
  // length cannot account for a difference.
  const Image empty = running().mainView.backBuffer();
  program::command(CMD_WHOLE);
  program::click(208, 148);
  ASSERT_EQ(userNotes(), (std::vector<NoteEvent>{{64, 64, 64, 0}}));
  program::command(CMD_ERASER);
  // Shows that the note was visible; otherwise the final match with the empty staff would prove
  // nothing.
  EXPECT_GT(differences(empty, STAFF_RECT), 0);
  program::click(210, 149);  // the quarter slot of time 64 on the row of E4
  EXPECT_TRUE(userNotes().empty());
  EXPECT_EQ(differences(empty, STAFF_RECT), 0);
}

TEST_F(StaffMouse, TheEraserMissesANoteOnAnotherRow) {
  program::click(208, 148);
  program::command(CMD_ERASER);
  const Image before = running().mainView.backBuffer();
  // Same time slot as the note but one row, 5 pixels, higher, so the pitch alone makes the eraser
  // miss.
  program::click(208, 143);  // F4
  EXPECT_EQ(userNotes().size(), 1u);
  EXPECT_EQ(differences(before, STAFF_RECT), 0);
}

}  // namespace
