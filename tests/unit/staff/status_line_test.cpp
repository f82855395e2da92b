// The status line: its text by mode and phase, the fill colour, and the
// dot-matrix glyphs as they land in the back buffer.
#include <string>

#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

// The visible text: up to the first NUL, or all 32 characters.
std::string visible(const StatusText& text) {
  std::string s;
  // The game texts fill all 32 cells and leave no NUL, so the end of the array has to stop the
  // loop as well.
  for (char c : text.chars) {
    if (c == '\0') break;
    s += c;
  }
  return s;
}

struct StatusCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  Mode mode;
  Phase phase;
  // The table sets the instrument for Keyboard cases, the level for Hearing and the score for
  // Game, and leaves the others at 0.
  int32_t instrument, level, score;
  std::string text;
  Pixel fill;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

constexpr Pixel YELLOW_GREEN = rgb(208, 240, 0);
constexpr Pixel LIGHT_BLUE = rgb(127, 127, 255);
constexpr Pixel VIOLET = rgb(144, 32, 255);
constexpr Pixel GREEN = rgb(48, 255, 0);

// The fill follows the mode and stays the same across phases. The score shows its last five
// digits: 123456 gives 23456, and -7 wraps to 100000 - 7 = 99993 rather than showing a sign.
const StatusCase STATUS_CASES[] = {
    {"KeyboardPiano", Mode::Keyboard, Phase::Ready, 0, 0, 0, "KEYBOARD SOUND : PIANO", YELLOW_GREEN},
    {"KeyboardVibraphone", Mode::Keyboard, Phase::Ready, 1, 0, 0, "KEYBOARD SOUND : VIBRAPHN", YELLOW_GREEN},
    {"KeyboardGunShotWhilePlaying", Mode::Keyboard, Phase::Playing, 3, 0, 0, "KEYBOARD SOUND : GUN SHOT", YELLOW_GREEN},
    {"RecordReady", Mode::Record, Phase::Ready, 0, 0, 0, "RECORD MODE : Recording", LIGHT_BLUE},
    {"RecordPlaying", Mode::Record, Phase::Playing, 0, 0, 0, "RECORD MODE : Play", LIGHT_BLUE},
    {"HearingReady", Mode::Hearing, Phase::Ready, 0, 1, 0, "HEARING LV:1 -> Ready", VIOLET},
    {"HearingPlaying", Mode::Hearing, Phase::Playing, 0, 2, 0, "HEARING LV:2 -> Play", VIOLET},
    {"HearingInput", Mode::Hearing, Phase::Input, 0, 3, 0, "HEARING LV:3 -> Input", VIOLET},
    {"HearingGood", Mode::Hearing, Phase::Good, 0, 4, 0, "HEARING LV:4 -> Good!!", VIOLET},
    {"HearingBad", Mode::Hearing, Phase::Bad, 0, 5, 0, "HEARING LV:5 -> Bad...!", VIOLET},
    // The score's five digits and then nine blank cells: all 32 are drawn.
    {"GameReady", Mode::Game, Phase::Ready, 0, 0, 0, "Game Mode   Point:00000         ", GREEN},
    {"GamePlaying", Mode::Game, Phase::Playing, 0, 0, 420, "Playing     Point:00420         ", GREEN},
    {"GameGood", Mode::Game, Phase::Good, 0, 0, 99999, "Good!!      Point:99999         ", GREEN},
    {"GameBadLastFiveDigits", Mode::Game, Phase::Bad, 0, 0, 123456, "Bad...!     Point:23456         ", GREEN},
    {"GameNegativeScoreStaysDigits", Mode::Game, Phase::Playing, 0, 0, -7, "Playing     Point:99993         ", GREEN},
};

struct StatusLineTest : StaffTest {
  void SetUp() override {
    // The override replaces the base version, so it must call it to start the program and check
    // the staff's bitmaps.
    StaffTest::SetUp();
    // 1728 is 96 cells of 18 pixels, one for each code from 0x20 to 0x7F.
    ASSERT_EQ(platform::loadBitmap("IDB_DISP_TABLE").width, 1728) << "resources/IDB_DISP_TABLE.png";
  }
};

// The parameter comes in through WithParamInterface because StaffTest already derives from
// testing::Test; TestWithParam would add a second Test base.
struct StatusLine : StatusLineTest, ::testing::WithParamInterface<StatusCase> {};

// Every pixel of the status rectangle: the fill, ANDed with the font's cell of
// each character shown.
void expectStatusLineShows(const std::string& text, Pixel fill) {
  const Image& font = platform::loadBitmap("IDB_DISP_TABLE");
  for (int y = STATUS_RECT.top; y < STATUS_RECT.bottom; ++y)
    for (int x = STATUS_RECT.left; x < STATUS_RECT.right; ++x) {
      // Division rounds towards zero, so x = 33..49 also gives cell 0; the test for x >= 50 keeps
      // that left margin out of the first glyph.
      const int cell = (x - 50) / 18;
      const bool inGlyph = x >= 50 && cell < int(text.size()) && y >= 243 && y < 281;
      // 'R' is 0x52, so its glyph starts at column (0x52 - 0x20) * 18 = 900 of the font. Outside
      // the glyphs the ink is white, and ANDing with white leaves the fill as it is.
      const Pixel ink = inGlyph ? font.at((text[size_t(cell)] - 0x20) * 18 + (x - 50) % 18, y - 243) : WHITE;
      // A fatal assertion ends the scan at the first wrong pixel instead of reporting up to 720 *
      // 48 of them.
      ASSERT_EQ(at(x, y), fill & ink) << x << "," << y;
    }
}

// Writes the fields directly instead of sending commands, so a case can pair any mode with any
// phase. Callers compose or draw the line themselves afterwards.
void applyState(const StatusCase& c) {
  forceState().mode() = c.mode;
  forceState().phase() = c.phase;
  forceState().instrumentIndex() = c.instrument;
  forceState().hearingLevel() = c.level;
  forceState().score() = c.score;
}

// Composing the text and choosing its colour need no bitmaps, so this suite skips the resource
// checks of StaffTest.
struct StatusText32 : ::testing::TestWithParam<StatusCase> {
  void SetUp() override { program::start(); }
};

TEST_P(StatusText32, IsTheTextOfTheModeAndPhaseOnTheModesColour) {
  const StatusCase& c = GetParam();
  applyState(c);
  EXPECT_EQ(visible(running().mainView.composeStatusText()), c.text);
  EXPECT_EQ(statusColour(c.mode), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Status, StatusText32, ::testing::ValuesIn(STATUS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StatusLine, IsDrawnInTheDotFontOnTheFillAndRepainted) {
  const StatusCase& c = GetParam();
  applyState(c);
  // Drops what start-up logged, so the comparison below proves that one draw invalidates the
  // status rectangle exactly once.
  program::log().invalidated.clear();
  running().mainView.drawStatusLine();
  expectStatusLineShows(c.text, c.fill);
  EXPECT_EQ(program::log().invalidated, (std::vector<Rect>{STATUS_RECT}));
}

INSTANTIATE_TEST_SUITE_P(Status, StatusLine, ::testing::ValuesIn(STATUS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// expectStatusLineShows takes its expected pixels from the font itself, so a blank font would pass
// there. Counting black pixels here catches that: the 22 characters must average more than 20
// each.
TEST_F(StatusLineTest, GlyphsLeaveInkOnTheLine) {
  running().mainView.drawStatusLine();
  int ink = 0;
  for (int y = 243; y < 281; ++y)
    for (int x = 50; x < 50 + 18 * 22; ++x) ink += at(x, y) == BLACK;
  EXPECT_GT(ink, 22 * 20) << "KEYBOARD SOUND : PIANO drew almost nothing";
}

TEST_F(StatusLineTest, AShortTextLeavesNoTraceOfALongerOne) {
  forceState().instrumentIndex() = 1;
  running().mainView.drawStatusLine();  // 25 characters
  forceState().mode() = Mode::Record;
  forceState().phase() = Phase::Playing;
  running().mainView.drawStatusLine();  // 18 characters
  // The new text ends at x = 50 + 18 * 18 = 374, while the old one reached 50 + 25 * 18 = 500;
  // leftover ink would show between them.
  for (int y = STATUS_RECT.top; y < STATUS_RECT.bottom; ++y)
    for (int x = 50 + 18 * 18; x < STATUS_RECT.right; ++x) ASSERT_EQ(at(x, y), LIGHT_BLUE) << x << "," << y;
  expectStatusLineShows("RECORD MODE : Play", LIGHT_BLUE);
}

TEST_F(StatusLineTest, FollowsTheModeCommands) {
  // Keyboard comes last because the program starts in it; placed first, it would not show a change
  // of colour.
  const std::pair<int, Pixel> steps[] = {
      {CMD_MODE_RECORD, LIGHT_BLUE}, {CMD_MODE_HEARING, VIOLET}, {CMD_MODE_GAME, GREEN}, {CMD_MODE_KEYBOARD, YELLOW_GREEN}};
  for (const auto& [command, fill] : steps) {
    // Nothing here calls drawStatusLine, so the command itself has to repaint the line.
    program::command(command);
    expectStatusLineShows(visible(running().mainView.composeStatusText()), fill);
  }
}

}  // namespace
