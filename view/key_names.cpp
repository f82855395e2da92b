// Note names on the white keys. Every path that draws keys (the whole
// keyboard released, one key pressed or released) ends by writing the names
// back over what it copied, so the names survive playback lighting, Stop and
// the pointer. The names are ANDed: black ink stays black on any key shade,
// and writing a name twice changes nothing.
#include <algorithm>

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "platform/platform.h"
#include "view/key_names.h"
#include "view/main_view.h"

namespace {

constexpr int WHITE_KEYS = 36;
constexpr int KEYS_PER_OCTAVE = 7;
constexpr int MIDDLE_C_KEY = 14;
constexpr int NAME_INSET = 1;      // clear of the key's left separator
constexpr int NAME_FROM_BOTTOM = 16;  // cell top above the keyboard's lower edge
constexpr int MARK_WIDTH = 7;
constexpr int MARK_ROW = KEY_NAME_CELL_HEIGHT;  // just under the cell

Rect intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A black key's left edge from its octave's start, by semitone; the names
// stand near the key's lower end.
int blackKeyOffset(int semitone) {
  switch (semitone) {
    case 1: return 13;
    case 3: return 33;
    case 6: return 73;
    case 8: return 93;
    default: return 113;
  }
}
constexpr int BLACK_NAME_ABOVE_KEY_END = 20;

}  // namespace

int blackKeyNameCell(int32_t style, uint8_t note, int32_t key, SolfegeScript script) {
  if (!isKeyFifths(key) || !isBlackKey(note) || style == NoNames) return -1;
  if (style == SolfegeNames && script == SolfegeScript::Latin) return -1;
  const Spelling spelled = spellInKey(note, key);
  const int32_t step = stepOfPitch(spelled.pitch);
  const int flat = spelled.accidentals == FLAT_ACCIDENTAL ? 7 : 0;
  return (style == SolfegeNames ? 14 : 0) + flat + step;
}

int keyNameCell(int32_t style, int whiteKey, SolfegeScript script) {
  if (whiteKey < 0 || whiteKey >= WHITE_KEYS) return -1;
  const int step = whiteKey % KEYS_PER_OCTAVE;
  switch (style) {
    case LetterNames:
      return step == 0 ? KEY_NAME_OCTAVE_C_CELL + whiteKey / KEYS_PER_OCTAVE : KEY_NAME_LETTER_CELL + step;
    case SolfegeNames:
      return (script == SolfegeScript::Latin ? KEY_NAME_LATIN_SOLFEGE_CELL : KEY_NAME_SOLFEGE_CELL) + step;
    default: return -1;
  }
}

const char* keyNameStrip(int32_t style, SolfegeScript script) {
  return style == SolfegeNames && script == SolfegeScript::Latin ? "IDB_KEY_NAMES_LATIN" : "IDB_KEY_NAMES";
}

bool MainView::setNoteNames(int32_t style) {
  if (!isNoteNames(style)) return false;
  noteNames_ = style;
  if (made_) resetKeyboard();
  return true;
}

void MainView::setSolfegeScript(SolfegeScript script) {
  if (script == solfegeScript_) return;
  solfegeScript_ = script;
  if (made_ && noteNames_ == SolfegeNames) resetKeyboard();
}

void MainView::drawKeyNames(const Rect& strip, int pressedWhiteKey) {
  if (noteNames_ == NoNames) return;
  const ViewLayout& l = layout_;
  const Image& names = platform::loadBitmap(keyNameStrip(noteNames_, solfegeScript_));
  for (int k = 0; k < WHITE_KEYS; ++k) {
    const int cell = keyNameCell(noteNames_, k, solfegeScript_);
    // A pressed key sinks by one row, and its name with it.
    const int left = l.keyboardLeft + k * l.whiteKeyWidth + NAME_INSET;
    const int top = l.keyboardBottom - NAME_FROM_BOTTOM + (k == pressedWhiteKey ? 1 : 0);
    const Rect nameRect{left, top, left + KEY_NAME_CELL_WIDTH, top + KEY_NAME_CELL_HEIGHT};
    const Rect shown = intersection(nameRect, strip);
    if (shown.width() <= 0 || shown.height() <= 0) continue;
    andBlock(backBuffer_, shown.left, shown.top, shown.width(), shown.height(), names,
             cell * KEY_NAME_CELL_WIDTH + shown.left - left, shown.top - top);
    if (noteNames_ == SolfegeNames && k == MIDDLE_C_KEY) {
      const int markLeft = left + (KEY_NAME_CELL_WIDTH - MARK_WIDTH) / 2;
      fillRect(backBuffer_, intersection({markLeft, top + MARK_ROW, markLeft + MARK_WIDTH, top + MARK_ROW + 1}, strip),
               rgb(0, 0, 0));
    }
  }
  drawBlackKeyNames(strip);
}

void MainView::drawBlackKeyNames(const Rect& strip) {
  const ViewLayout& l = layout_;
  // White ink: the names are merged onto the black keys, pressed or not.
  for (int note = FIRST_KEY_NOTE; note < LAST_KEY_NOTE; ++note) {
    const int cell = blackKeyNameCell(noteNames_, uint8_t(note), key(), solfegeScript_);
    if (cell < 0) continue;
    const int n = note - FIRST_KEY_NOTE;
    const int left = l.keyboardLeft + (n / 12) * 7 * l.whiteKeyWidth + blackKeyOffset(n % 12);
    const int top = l.blackKeyBottom - BLACK_NAME_ABOVE_KEY_END;
    const Rect nameRect{left, top, left + BLACK_KEY_NAME_CELL_WIDTH, top + BLACK_KEY_NAME_CELL_HEIGHT};
    const Rect shown = intersection(nameRect, strip);
    if (shown.width() <= 0 || shown.height() <= 0) continue;
    mergePaintBlock(backBuffer_, shown.left, shown.top, shown.width(), shown.height(),
                    platform::loadBitmap("IDB_BLACK_KEY_NAMES"), cell * BLACK_KEY_NAME_CELL_WIDTH + shown.left - left,
                    shown.top - top);
  }
}
