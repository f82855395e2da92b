// The staff as drawn into the back buffer: guide lines and the Record cursor
// by mode and note length, note glyphs upright and turned, ledger lines and
// the mini-game's ten scrolling notes.
#include <set>

#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

struct GuideCase {
  const char* name;
  // Run in order before adjust.
  std::vector<int> commands;
  void (*adjust)();  // state set directly before the redraw, or nullptr
  std::vector<int> blue;
  std::vector<int> red;
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

// Plain functions without captures, so that the table can hold them as function pointers.
void hearingLevel2() { running().appState.setHearingLevel(2); }
void hearingLevel4() { running().appState.setHearingLevel(4); }
void cursorAt128() { forceView().recordCursor() = 128; }
void cursorAt320() { forceView().recordCursor() = 320; }

// A line for time t stands at x = 80 + 2t. Whole notes of 64 units are thus 128 pixels apart and
// five fill the 320 units; halves are 64 apart, quarters and the eraser 32. A cursor at 128 is red
// at 336 and takes that column from the blue list, while one at 320 would fall on 720, where no
// line is drawn and no blue one is lost.
const GuideCase GUIDE_CASES[] = {
    {"KeyboardWhole", {}, nullptr, {80, 208, 336, 464, 592}, {}},
    {"KeyboardHalf", {CMD_HALF}, nullptr, arithmetic(80, 64, 10), {}},
    {"KeyboardQuarter", {CMD_QUARTER}, nullptr, arithmetic(80, 32, 20), {}},
    {"KeyboardEraser", {CMD_ERASER}, nullptr, arithmetic(80, 32, 20), {}},
    {"HearingLevel2Half", {CMD_MODE_HEARING}, hearingLevel2, {80, 144, 208, 272, 336}, {}},
    {"HearingLevel4Half", {CMD_MODE_HEARING}, hearingLevel4, arithmetic(80, 64, 7), {}},
    {"GameOneLineAtTheJudgeColumn", {CMD_MODE_GAME}, nullptr, {80}, {}},
    {"GameEraser", {CMD_MODE_GAME, CMD_ERASER}, nullptr, arithmetic(80, 32, 20), {}},
    // The red cursor replaces the blue line it stands on.
    {"RecordWholeCursorAtStart", {CMD_MODE_RECORD}, nullptr, {208, 336, 464, 592}, {80}},
    {"RecordWholeCursor128", {CMD_MODE_RECORD}, cursorAt128, {80, 208, 464, 592}, {336}},
    {"RecordWholeCursorAtTheEnd", {CMD_MODE_RECORD}, cursorAt320, {80, 208, 336, 464, 592}, {}},
    {"RecordEraserHasNoCursor", {CMD_MODE_RECORD, CMD_QUARTER, CMD_ERASER}, cursorAt128, arithmetic(80, 32, 20), {}},
};

// StaffTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
struct GuideLines : StaffTest, ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideLines, StandAtTheSlotsOfTheModeAndLength) {
  const GuideCase& c = GetParam();
  for (int id : c.commands) program::command(id);
  // Comes after the commands, because choosing a mode or length may move the cursor, and before
  // the redraw that has to show the new state.
  if (c.adjust) c.adjust();
  redrawWithCurrentLength();
  EXPECT_EQ(columnsWith(GUIDE_BLUE), c.blue);
  EXPECT_EQ(columnsWith(CURSOR_RED), c.red);
}

INSTANTIATE_TEST_SUITE_P(Staff, GuideLines, ::testing::ValuesIn(GUIDE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffTest, TheCursorLineRunsFromTheTopLineKeepingTheStaffLinesDark) {
  program::command(CMD_MODE_RECORD);
  forceView().recordCursor() = 128;
  // Choosing the length redraws the staff. 128 is a multiple of 64, so the cursor keeps its place
  // at x = 80 + 2 x 128 = 336.
  program::command(CMD_WHOLE);
  for (int y = 108; y < 148; ++y) EXPECT_EQ(at(336, y), (y - 108) % 10 == 0 ? BLACK : CURSOR_RED) << y;
  EXPECT_EQ(at(336, 107), WHITE);
  EXPECT_EQ(at(336, 148), BLACK);  // the bottom staff line itself
  EXPECT_EQ(at(336, 149), WHITE);
}

TEST_F(StaffTest, TheBackgroundIsTheStaffWithTheClefOnIt) {
  const Image& stuff = platform::loadBitmap("IDB_STUFF");
  const Image& clef = platform::loadBitmap("IDB_CLEF_G");
  // The loop below reads clef columns 0 to 29, so a narrower picture would be read out of range.
  ASSERT_EQ(clef.width, 30) << "resources/IDB_CLEF_G.png";
  int clefInk = 0;
  for (int y = 78; y < 208; ++y)
    for (int x = 20; x < 80; ++x) {  // left of the first guide line
      const bool underClef = x >= 30 && x < 60 && y < 78 + 120;
      // The clef is ANDed onto the background, whose top left corner is at (20, 78). White leaves
      // the background as it is and black always wins, so WHITE stands in wherever the clef does
      // not reach.
      const Pixel expected = stuff.at(x - 20, y - 78) & (underClef ? clef.at(x - 30, y - 78) : WHITE);
      ASSERT_EQ(at(x, y), expected) << x << "," << y;
      clefInk += underClef && clef.at(x - 30, y - 78) == BLACK;
    }
  // A blank clef picture would pass the pixel comparison, so some black ink is required as well.
  EXPECT_GT(clefInk, 100);
}

// --- Note glyphs -------------------------------------------------------------

struct GlyphCase {
  const char* name;
  NoteEvent note;
  // The left edge is the head's x less 6. The head's row is 31 below the top of an upright cell
  // and 35 - 31 = 4 below that of a turned one: B4 on row 128 gives 97, C5 on row 123 gives 119.
  int left, top;  // where the 12 x 36 cell lands
  bool turned;
  // Left column of the glyph in the sprite sheet: 0 for a whole note, 12 for a half, 24 for a
  // quarter.
  int cellX;
};

void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

const GlyphCase GLYPH_CASES[] = {
    {"HalfC5Turned", {0, 32, 72, 0}, 74, 119, true, 12},
    {"HalfB4Upright", {0, 32, 71, 0}, 74, 97, false, 12},
    {"WholeG4Upright", {64, 64, 67, 0}, 202, 107, false, 0},
    {"QuarterD5Turned", {128, 16, 74, 0}, 330, 114, true, 24},
};

struct NoteGlyphs : StaffTest, ::testing::WithParamInterface<GlyphCase> {};

TEST_P(NoteGlyphs, AreAndedOntoTheStaffAtTheHead) {
  const GlyphCase& c = GetParam();
  // Holds the guide lines too, which must show through the white parts of the glyph.
  const Image before = running().mainView.backBuffer();
  ASSERT_TRUE(running().noteSequence.addNote(c.note));
  redrawWithCurrentLength();

  const Image& sprites = platform::loadBitmap("IDB_NOTE");
  const Rect cell{c.left, c.top, c.left + 12, c.top + 36};
  for (int j = 0; j < 36; ++j)
    for (int i = 0; i < 12; ++i) {
      // Turning by 180 degrees reverses both axes: the cell's top left pixel comes from the
      // sprite's column cellX + 11, row 35.
      const Pixel ink = c.turned ? sprites.at(c.cellX + 11 - i, 35 - j) : sprites.at(c.cellX + i, j);
      ASSERT_EQ(at(c.left + i, c.top + j), before.at(c.left + i, c.top + j) & ink) << i << "," << j;
    }
  // Without this a blank sprite would pass, as ANDing white changes nothing.
  EXPECT_GT(differences(before, cell), 20) << "the glyph left no ink";
  EXPECT_EQ(differences(before, STAFF_RECT), differences(before, cell)) << "ink outside the cell";
}

INSTANTIATE_TEST_SUITE_P(Staff, NoteGlyphs, ::testing::ValuesIn(GLYPH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffTest, StemsRiseOnTheRightAndHangOnTheLeft) {
  ASSERT_TRUE(running().noteSequence.addNote({0, 32, 71, 0}));    // B4 upright, cell at (74, 97)
  ASSERT_TRUE(running().noteSequence.addNote({128, 32, 72, 0}));  // C5 turned, cell at (330, 119)
  redrawWithCurrentLength();
  // An upright stem fills the last columns of its cell (74 + 10 and 74 + 11) from the top row;
  // turned, it lies in the first columns (330 and 331) and reaches the bottom row, 119 + 35 = 154.
  EXPECT_EQ(at(84, 97), BLACK);
  EXPECT_EQ(at(85, 100), BLACK);
  EXPECT_EQ(at(330, 154), BLACK);
  EXPECT_EQ(at(331, 150), BLACK);
}

// --- Ledger lines ------------------------------------------------------------

struct LedgerCase {
  const char* name;
  uint8_t pitch;
  // Sorted and free of duplicates, so it compares directly with the rows the test collects.
  std::set<int> rows;
};

void PrintTo(const LedgerCase& c, std::ostream* os) { *os << c.name; }

const LedgerCase LEDGER_CASES[] = {
    {"C3FourBelow", 48, {158, 168, 178, 188}},
    {"A3TwoBelow", 57, {158, 168}},
    {"C4OneBelow", 60, {158}},
    {"D4None", 62, {}},
    {"G5None", 79, {}},
    {"A5OneAbove", 81, {98}},
    {"B5OneAbove", 83, {98}},
    {"C6TwoAbove", 84, {88, 98}},
    {"E6StillTwo", 88, {88, 98}},
};

struct LedgerLines : StaffTest, ::testing::WithParamInterface<LedgerCase> {};

// A quarter note at time 32 has its head at x = 144: the lines cover 134..153,
// and the columns 134..137 lie outside the glyph.
TEST_P(LedgerLines, CrossTheHeadTwentyPixelsWide) {
  const LedgerCase& c = GetParam();
  const Image before = running().mainView.backBuffer();
  ASSERT_TRUE(running().noteSequence.addNote({32, 16, c.pitch, 0}));
  redrawWithCurrentLength();
  std::set<int> rows;
  // The whole height is scanned, not just the staff, so that a line too many is found wherever it
  // is drawn.
  for (int y = 0; y < running().mainView.backBuffer().height; ++y)
    if (differences(before, {134, y, 138, y + 1}) > 0) rows.insert(y);
  EXPECT_EQ(rows, c.rows);
  for (int row : c.rows) {
    for (int x = 134; x < 154; ++x) EXPECT_EQ(at(x, row), BLACK) << x << "," << row;
    // The pixels just outside both ends must be unchanged, which fixes the width at exactly 20.
    EXPECT_EQ(at(133, row), before.at(133, row)) << row;
    EXPECT_EQ(at(154, row), before.at(154, row)) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Staff, LedgerLines, ::testing::ValuesIn(LEDGER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The mini-game -----------------------------------------------------------

TEST_F(StaffTest, GameShowsTenNotesFromTheScrollPositionWithGapsForRests) {
  program::command(CMD_MODE_GAME);
  // Taken in Game mode, so the guide line at the judge column is part of the picture compared
  // against.
  const Image empty = running().mainView.backBuffer();
  // Twelve notes, every third a rest; the view starts at note 5 and wraps.
  const uint8_t pitches[12] = {67, 72, 0, 67, 72, 0, 67, 72, 0, 67, 72, 0};
  for (int i = 0; i < 12; ++i) running().noteSequence.userNotes[size_t(i)] = {uint16_t(16 * i), 16, pitches[i], 0};
  // The notes are written straight into the array, so the count has to be set by hand.
  running().noteSequence.userCount_ = 12;
  running().noteSequence.scrollPosition = 5;
  // Choosing a length makes the staff redraw with the notes set above.
  program::command(CMD_HALF);
  for (int i = 0; i < 10; ++i) {
    const int x = 80 + 64 * i;
    // Slots 0 to 9 show notes 5 to 11 and then 0 to 2, so the rests fall on slots 0, 3, 6 and 9.
    const bool rest = pitches[(5 + i) % 12] == 0;
    EXPECT_EQ(differences(empty, {x - 6, 78, x + 6, 208}) > 0, !rest) << "slot " << i;
  }
  // The tenth slot is centred on 656 and its glyph ends before 663. An eleventh would stand at 720
  // and show note 3, which is not a rest, so it could not go unnoticed.
  EXPECT_EQ(differences(empty, {663, 78, 740, 208}), 0) << "only ten notes are shown";
}

}  // namespace
