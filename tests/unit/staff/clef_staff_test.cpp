// The staff in the bass clef and as the grand staff: the clefs, the brace and
// the bar lines, ledger lines and stems by staff, the taller view of the grand
// staff with every other part moved down unchanged, the ghost note on both
// staves, Record mode's keys and the choice of clef itself.
#include <algorithm>
#include <string>

#include "shell/menu_commands.h"
#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

constexpr int GRAND = GRAND_STAFF_LOWER_OFFSET;

struct ClefStaff : StaffTest {
  void choose(int commandId) {
    program::command(commandId);
    program::log().clientSizes.clear();
  }
};

// Each black pixel of `picture` is black in the back buffer at (x, y).
void expectInked(const Image& picture, int x, int y) {
  ASSERT_FALSE(picture.empty());
  for (int py = 0; py < picture.height && y + py < running().mainView.backBuffer().height; ++py)
    for (int px = 0; px < picture.width; ++px)
      if (picture.at(px, py) == BLACK) {
        ASSERT_EQ(at(x + px, y + py), BLACK) << px << "," << py;
      }
}

TEST_F(ClefStaff, TheBassClefStandsWhereTheTrebleClefStood) {
  const Image treble = running().mainView.backBuffer();
  choose(CMD_MENU_CLEF_BASS);
  EXPECT_EQ(running().appState.clef(), int32_t(BassClef));
  expectInked(platform::loadBitmap("IDB_CLEF_F"), 30, 78);
  // Only the clef's column changed: lines, guide lines and the rest are today's.
  EXPECT_GT(differences(treble, {30, 78, 60, 198}), 100);
  EXPECT_EQ(differences(treble, STAFF_RECT), differences(treble, {30, 78, 60, 198}));
  EXPECT_EQ(differences(treble, {0, 0, 780, 456}), differences(treble, {30, 78, 60, 198}));
  EXPECT_TRUE(program::log().clientSizes.empty()) << "the bass staff fits the window as it is";

  choose(CMD_MENU_CLEF_TREBLE);
  EXPECT_EQ(differences(treble, {0, 0, 780, 456}), 0) << "back to the treble clef, pixel for pixel";
}

TEST_F(ClefStaff, TheGrandStaffGrowsTheWindowAndMovesEveryOtherPartDownUnchanged) {
  const Image treble = running().mainView.backBuffer();
  program::command(CMD_MENU_CLEF_GRAND);
  EXPECT_EQ(program::log().clientSizes, (std::vector<std::pair<int, int>>{{780, 456 + GRAND}}));
  ASSERT_EQ(running().mainView.backBuffer().height, 456 + GRAND);
  // The status line, the roller, the keyboard and the slider: their pixels
  // relative to their own tops, as in the treble clef.
  for (int y = 208; y < 456; ++y)
    for (int x = 0; x < 780; ++x) ASSERT_EQ(at(x, y + GRAND), treble.at(x, y)) << x << "," << y;
  // The treble staff stays where it was, with the bass staff under it.
  expectInked(platform::loadBitmap("IDB_CLEF_G"), 30, 78);
  expectInked(platform::loadBitmap("IDB_CLEF_F"), 30, 78 + GRAND);
  for (int line = 108; line <= 148; line += 10) {
    EXPECT_EQ(at(400, line), BLACK) << line;
    EXPECT_EQ(at(400, line + GRAND), BLACK) << line + GRAND;
  }
  EXPECT_EQ(at(400, 168), WHITE) << "no line between the staves";
  // One system: the bar lines run through both staves, the brace holds them.
  for (int x : {29, 730}) {
    for (int y = 108; y <= 228; ++y) ASSERT_EQ(at(x, y), BLACK) << x << "," << y;
    EXPECT_EQ(at(x, 107), WHITE) << x;
    EXPECT_EQ(at(x, 229), WHITE) << x;
  }
  expectInked(platform::loadBitmap("IDB_BRACE"), 20, 108);
  EXPECT_EQ(at(28, 168), WHITE) << "a gap between the brace and the bar line";

  // The pointer finds the parts where they are drawn: a key of the moved keyboard.
  program::press(30, 316 + GRAND + 100);
  EXPECT_EQ(running().mainView.lastKey(), 36);
  program::release(30, 316 + GRAND + 100);

  program::log().clientSizes.clear();
  program::command(CMD_MENU_CLEF_TREBLE);
  EXPECT_EQ(program::log().clientSizes, (std::vector<std::pair<int, int>>{{780, 456}}));
  EXPECT_EQ(differences(treble, {0, 0, 780, 456}), 0);
}

struct LedgerCase {
  int32_t clef;
  uint8_t pitch, staff;
  int headY;
  std::vector<int> ledgers;
};

TEST_F(ClefStaff, LedgerLinesAndStemsFollowTheStaffANoteStandsOn) {
  const LedgerCase cases[] = {
      {BassClef, 36, UpperStaff, 168, {158, 168}},  // C2
      {BassClef, 40, UpperStaff, 158, {158}},       // E2
      {BassClef, 41, UpperStaff, 153, {}},          // F2, under the bottom line
      {BassClef, 57, UpperStaff, 108, {}},          // A3, the top line
      {BassClef, 60, UpperStaff, 98, {98}},         // C4
      {BassClef, 64, UpperStaff, 88, {98, 88}},     // E4
      {GrandStaff, 60, UpperStaff, 158, {158}},
      {GrandStaff, 59, UpperStaff, 163, {158}},  // B3 under middle C's ledger line
      {GrandStaff, 84, UpperStaff, 88, {98, 88}},
      {GrandStaff, 60, LowerStaff, 178, {178}},
      {GrandStaff, 43, LowerStaff, 228, {}},
      {GrandStaff, 36, LowerStaff, 248, {238, 248}},
  };
  for (const LedgerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.clef) + " pitch " + std::to_string(c.pitch) + " staff " + std::to_string(c.staff));
    program::command(c.clef == BassClef ? CMD_MENU_CLEF_BASS : CMD_MENU_CLEF_GRAND);
    program::command(CMD_QUARTER);
    ASSERT_TRUE(running().noteSequence.addNote({0, unitsOf(NoteLength::Quarter), c.pitch, 0, c.staff}));
    running().mainView.redrawStaff();
    // Ledger lines run from x - 10 to x + 9 beside the head at x = 80.
    for (int y = 83; y <= 253; y += 5) {
      const bool ledger = std::find(c.ledgers.begin(), c.ledgers.end(), y) != c.ledgers.end();
      const bool staffLine = (y >= 108 && y <= 148 && y % 10 == 8) ||
                             (c.clef == GrandStaff && y >= 188 && y <= 228 && y % 10 == 8);
      if (staffLine) continue;
      EXPECT_EQ(at(70, y) == BLACK, ledger) << "row " << y;
    }
    // The stem rises on the right of a head up to the staff's middle line,
    // and hangs on the left below a head above it (rows clear of every line).
    const bool up = c.pitch <= (c.staff == LowerStaff || c.clef == BassClef ? 50 : 71);
    EXPECT_EQ(at(84, c.headY - 17) == BLACK, up);
    EXPECT_EQ(at(75, c.headY + 17) == BLACK, !up);
    program::command(CMD_NEW);
    program::command(CMD_MENU_CLEF_TREBLE);
  }
}

// Every row the pointer can write, in both clefs, has the ledger lines a
// musician draws: one on every line position between its staff and the head.
TEST_F(ClefStaff, EveryWritableRowHasTheLedgerLinesOfItsPlace) {
  for (const int command : {CMD_MENU_CLEF_BASS, CMD_MENU_CLEF_GRAND}) {
    program::command(command);
    const int32_t clef = running().appState.clef();
    int rows = 0;
    for (int y = 83; y <= 253; y += 5) {
      const StaffHit hit = snapToStaff(running().mainView.layout(), NoteLength::Whole, 80, y, clef);
      if (hit.y != y) continue;  // not a writable row of this clef
      ++rows;
      SCOPED_TRACE("clef " + std::to_string(clef) + " row " + std::to_string(y));
      const int top = hit.note.staff == LowerStaff ? 188 : 108, bottom = top + 40;
      std::vector<int> expected;
      for (int line = bottom + 10; line <= y; line += 10) expected.push_back(line);
      for (int line = top - 10; line >= y; line -= 10) expected.push_back(line);
      ASSERT_TRUE(running().noteSequence.addNote(hit.note));
      running().mainView.redrawStaff();
      for (int row = 78; row < running().mainView.layout().staffBottom; ++row) {
        const bool onStaffLine = (row >= 108 && row <= 148 && row % 10 == 8) ||
                                 (clef == GrandStaff && row >= 188 && row <= 228 && row % 10 == 8);
        if (onStaffLine) continue;
        const bool ledger = std::find(expected.begin(), expected.end(), row) != expected.end();
        EXPECT_EQ(at(70, row) == BLACK, ledger) << "row " << row;
      }
      program::command(CMD_NEW);
    }
    EXPECT_EQ(rows, clef == BassClef ? 17 : 31);
  }
}

TEST_F(ClefStaff, TheGhostNoteFollowsThePointerOnBothStavesAndIsRestoredExactly) {
  program::command(CMD_MENU_CLEF_GRAND);
  const Image empty = running().mainView.backBuffer();
  const Rect staff{20, 78, 740, 208 + GRAND};
  program::move(300, 249);  // C2 with its two ledger lines
  ASSERT_TRUE(running().mainView.ghostShown());
  EXPECT_EQ(running().mainView.ghostY(), 248);
  EXPECT_EQ(at(326, 238), BLACK);
  EXPECT_EQ(at(326, 248), BLACK);
  program::move(300, 100);  // A5 on the treble staff: the bass column comes back whole
  EXPECT_EQ(running().mainView.ghostY(), 98);
  EXPECT_EQ(differences(empty, {326, 210, 346, 288}), 0);
  program::click(300, 100);
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{128, unitsOf(NoteLength::Whole), 81, 0, UpperStaff}}));
  program::move(300, 172);  // middle C on the bass staff's ledger line
  program::click(300, 172);
  program::move(400, 300);  // off the staff
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{128, unitsOf(NoteLength::Whole), 81, 0, UpperStaff}, {128, unitsOf(NoteLength::Whole), 60, 0, LowerStaff}}));
  EXPECT_FALSE(running().mainView.ghostShown());
  EXPECT_GT(differences(empty, staff), 0);
}

TEST_F(ClefStaff, RecordModeWritesEachKeyOnItsStaff) {
  program::command(CMD_MENU_CLEF_GRAND);
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  // White keys from the keyboard's first octave and the fourth: C2, B3, C4, C6.
  const int whiteRow = 316 + GRAND + 100;
  for (int key : {0, 13, 14, 28}) {
    program::press(20 + 20 * key + 5, whiteRow);
    program::release(20 + 20 * key + 5, whiteRow);
  }
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 36, 0, LowerStaff},
                                                 {16, unitsOf(NoteLength::Quarter), 59, 0, LowerStaff},
                                                 {32, unitsOf(NoteLength::Quarter), 60, 0, UpperStaff},
                                                 {48, unitsOf(NoteLength::Quarter), 84, 0, UpperStaff}}));
  // The notes stand where the rows say, with the cursor on both staves.
  EXPECT_EQ(at(84, 248 - 17), BLACK) << "C2's stem";
  EXPECT_EQ(at(80 + 2 * 64, 109), CURSOR_RED);
  EXPECT_EQ(at(80 + 2 * 64, 109 + GRAND), CURSOR_RED);
  // Undo takes the last note back from the staff it stands on.
  program::command(CMD_UNDO);
  EXPECT_EQ(running().noteSequence.userCount(), 3);
}

TEST_F(ClefStaff, AClefIsChosenOnlyWhileNothingRunsAndStartsAnEmptyStaff) {
  program::click(90, 122);
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  program::command(CMD_MENU_CLEF_BASS);
  EXPECT_EQ(running().appState.clef(), int32_t(BassClef));
  EXPECT_EQ(running().noteSequence.userCount(), 0) << "the rows mean other pitches now";
  EXPECT_EQ(menuItemState(running(), CMD_MENU_CLEF_BASS).checked, true);
  EXPECT_EQ(menuItemState(running(), CMD_MENU_CLEF_TREBLE).checked, false);

  program::command(CMD_MODE_GAME);
  program::command(CMD_PLAY);
  EXPECT_FALSE(menuItemState(running(), CMD_MENU_CLEF_GRAND).enabled);
  program::command(CMD_MENU_CLEF_GRAND);
  EXPECT_EQ(running().appState.clef(), int32_t(BassClef)) << "refused while the game runs";
  EXPECT_EQ(running().mainView.backBuffer().height, 456);
  EXPECT_FALSE(running().appState.setClef(7));
}

}  // namespace
