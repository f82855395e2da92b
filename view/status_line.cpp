// The dot-matrix status line: mode, what the program is doing, and the
// instrument, hearing level or game score. Rebuilt whole from AppState.
#include <cstring>

#include "platform/platform.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

constexpr int STATUS_LENGTH = int(sizeof(StatusText::chars));
constexpr int GLYPH_HEIGHT = 38;
constexpr int GLYPH_TOP_OFFSET = 5;
constexpr unsigned char FIRST_GLYPH = 0x20;
constexpr unsigned char LAST_GLYPH = 0x7F;
constexpr int SCORE_DIGITS = 5;
constexpr int32_t SCORE_MODULUS = 100000;

// Writes a piece and the NUL after it; a later piece may overwrite the NUL.
void writePiece(StatusText& text, int position, const char* piece) {
  for (; *piece != '\0' && position < STATUS_LENGTH; ++piece, ++position) text.chars[position] = *piece;
  if (position < STATUS_LENGTH) text.chars[position] = '\0';
}

const char* recordPhaseWord(Phase phase) {
  switch (phase) {
    case Phase::Ready: return "Recording";
    case Phase::Playing: return "Play";
    default: return "";
  }
}

const char* hearingPhaseWord(Phase phase) {
  switch (phase) {
    case Phase::Ready: return "Ready";
    case Phase::Playing: return "Play";
    case Phase::Input: return "Input";
    case Phase::Good: return "Good!!";
    case Phase::Bad: return "Bad...!";
    default: return "";
  }
}

// Each exactly 12 characters, so that "Point:" always stands at 12.
const char* gamePhaseText(Phase phase) {
  switch (phase) {
    case Phase::Ready: return "Game Mode   ";
    case Phase::Playing: return "Playing     ";
    case Phase::Good: return "Good!!      ";
    case Phase::Bad: return "Bad...!     ";
    default: return "            ";
  }
}

void composeKeyboard(StatusText& text, const ShownState& program) {
  writePiece(text, 0, "KEYBOARD SOUND : ");
  const int32_t index = program.instrumentIndex();
  if (index >= 0 && index < int32_t(instrumentTable.size())) writePiece(text, 17, instrumentTable[size_t(index)].name);
}

void composeHearing(StatusText& text, const ShownState& program) {
  writePiece(text, 0, "HEARING LV:");
  const int32_t level = program.hearingLevel();
  // The setter keeps the level at 1..6; anything else shows as a blank rather
  // than a character the font does not have.
  text.chars[11] = level >= 0 && level <= 9 ? char('0' + level) : ' ';
  writePiece(text, 12, " -> ");
  writePiece(text, 16, hearingPhaseWord(program.phase()));
}

void composeGame(StatusText& text, const ShownState& program) {
  writePiece(text, 0, gamePhaseText(program.phase()));
  writePiece(text, 12, "Point:");
  // A true modulus, so that even a negative score gives five digits.
  int32_t shown = ((program.score() % SCORE_MODULUS) + SCORE_MODULUS) % SCORE_MODULUS;
  for (int k = 0; k < SCORE_DIGITS; ++k) {
    text.chars[22 - k] = char('0' + shown % 10);
    shown /= 10;
  }
}

}  // namespace

StatusText MainView::composeStatusText() const {
  StatusText text;
  std::memset(text.chars, ' ', sizeof(text.chars));
  switch (program.mode()) {
    case Mode::Keyboard: composeKeyboard(text, program); break;
    case Mode::Record:
      writePiece(text, 0, "RECORD MODE : ");
      writePiece(text, 14, recordPhaseWord(program.phase()));
      break;
    case Mode::Hearing: composeHearing(text, program); break;
    case Mode::Game: composeGame(text, program); break;
    default: break;
  }
  return text;
}

Pixel statusColour(Mode mode) {
  switch (mode) {
    case Mode::Record: return rgb(127, 127, 255);
    case Mode::Hearing: return rgb(144, 32, 255);
    case Mode::Game: return rgb(48, 255, 0);
    case Mode::Keyboard:
    default: return rgb(208, 240, 0);
  }
}

void MainView::drawStatusLine() {
  const ViewLayout& l = layout_;
  const StatusText text = composeStatusText();
  fillRect(backBuffer_, {l.statusLeft, l.statusTop, l.statusRight, l.statusBottom}, statusColour(program.mode()));
  const IndexedImage& font = platform::loadIndexedBitmap("IDB_DISP_TABLE");
  for (int i = 0; i < STATUS_LENGTH; ++i) {
    const auto c = static_cast<unsigned char>(text.chars[i]);
    if (c == '\0') break;
    if (c < FIRST_GLYPH || c > LAST_GLYPH) continue;  // no cell in the font: leave it blank
    andBlock(backBuffer_, l.statusTextX + l.glyphWidth * i, l.statusTop + GLYPH_TOP_OFFSET, l.glyphWidth,
             GLYPH_HEIGHT, font, (c - FIRST_GLYPH) * l.glyphWidth, 0);
  }
  invalidate(l.statusLeft, l.statusTop, l.statusRight, l.statusBottom);
  platform::viewPartChanged(platform::VIEW_PART_STATUS_LINE);
  announceChanges();
}
