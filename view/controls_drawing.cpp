// The controls beside the keyboard: the roller, the volume slider with its
// knob, and the keys drawn pressed or released.
#include <algorithm>
#include <array>

#include "base/key_notes.h"
#include "platform/platform.h"
#include "view/main_view.h"

namespace {

constexpr int BLACK_KEY_WIDTH = 13;

struct SemitoneKey {
  int offset;  // x from the octave's start
  bool black;
};

constexpr std::array<SemitoneKey, 12> OCTAVE_KEYS = {{
    {0, false}, {13, true}, {20, false}, {33, true}, {40, false}, {60, false},
    {73, true}, {80, false}, {93, true}, {100, false}, {113, true}, {120, false},
}};

}  // namespace

void MainView::drawRoller(bool upPressed, bool downPressed) {
  const ViewLayout& l = layout_;
  const Rect roller{l.rollerLeft, l.rollerTop, l.rollerLeft + l.rollerWidth, l.rollerTop + l.rollerHeight};
  fillRect(backBuffer_, roller, backgroundColour);
  // MERGEPAINT over the dark red ground gives the roller its on-screen colours.
  mergePaintBlock(backBuffer_, l.rollerLeft, l.rollerTop, l.rollerWidth, l.rollerHeight,
                  platform::loadBitmap("IDB_ROLL1"), 0, 0);
  const int half = l.rollerHeight / 2;
  const Image& pressedLook = platform::loadBitmap("IDB_ROLL2");
  if (upPressed)
    mergePaintBlock(backBuffer_, l.rollerLeft, l.rollerTop, l.rollerWidth, half, pressedLook, 0, 0);
  else if (downPressed)
    mergePaintBlock(backBuffer_, l.rollerLeft, l.rollerTop + half, l.rollerWidth, half, pressedLook, 0, half);
  invalidate(roller.left, roller.top, roller.right, roller.bottom);
  platform::viewPartChanged(platform::VIEW_PART_ROLLER);
}

void MainView::drawVolumeSlider(int32_t knobTopY) {
  const ViewLayout& l = layout_;
  knobTop_ = std::clamp(knobTopY, l.knobTopMin, l.knobTopMax);
  copyBlock(backBuffer_, l.sliderLeft, l.sliderTop, l.sliderWidth, l.sliderHeight,
            platform::loadBitmap("IDB_VOLUME"), 0, 0);
  copyBlock(backBuffer_, l.knobLeft, knobTop_, l.knobWidth, l.knobHeight, platform::loadBitmap("IDB_KNOB"), 0, 0);
  invalidate(l.sliderLeft, l.sliderTop, l.sliderLeft + l.sliderWidth, l.sliderTop + l.sliderHeight);
  platform::viewPartChanged(platform::VIEW_PART_SLIDER);
}

void MainView::showKey(uint8_t note, bool pressed) {
  // No key exists outside C2..C7; the octave table must not be read there.
  if (!onKeyboard(note)) return;
  const ViewLayout& l = layout_;
  const int n = int(note) - FIRST_KEY_NOTE;
  const SemitoneKey& key = OCTAVE_KEYS[size_t(n % 12)];
  const int x = (n / 12) * 7 * l.whiteKeyWidth + key.offset;
  const int width = key.black ? BLACK_KEY_WIDTH : l.whiteKeyWidth;
  const char* source = !pressed ? "IDB_KEYBOARD" : key.black ? "IDB_KEYBOARD_B" : "IDB_KEYBOARD_W";
  // The whole strip is copied, neighbours' edges included, so the three
  // keyboard bitmaps must agree outside the pressed keys.
  const int height = l.keyboardBottom - l.keyboardTop;
  copyBlock(backBuffer_, l.keyboardLeft + x, l.keyboardTop, width, height, platform::loadIndexedBitmap(source), x, 0);
  const int whiteKey = key.black ? -1 : (n / 12) * 7 + key.offset / l.whiteKeyWidth;
  drawKeyNames({l.keyboardLeft + x, l.keyboardTop, l.keyboardLeft + x + width, l.keyboardBottom},
               pressed ? whiteKey : -1);
  drawKeyMark(note);
  invalidate(l.keyboardLeft + x, l.keyboardTop, l.keyboardLeft + x + width, l.keyboardBottom);
  platform::viewPartChanged(platform::VIEW_PART_FIRST_KEY + n);
}

Rect keyPlace(const ViewLayout& l, uint8_t note) {
  if (!onKeyboard(note)) return {};
  const int n = int(note) - FIRST_KEY_NOTE;
  const SemitoneKey& key = OCTAVE_KEYS[size_t(n % 12)];
  const int x = l.keyboardLeft + (n / 12) * 7 * l.whiteKeyWidth + key.offset;
  const int width = key.black ? BLACK_KEY_WIDTH : l.whiteKeyWidth;
  return {x, l.keyboardTop, x + width, key.black ? l.blackKeyBottom : l.keyboardBottom};
}

void MainView::drawKeyMark(uint8_t note) {
  // The mark fills the lower part of a key, above the white keys' names: on
  // a white key under the black keys, on a black key near its end.
  constexpr int WHITE_MARK_TOP_FROM_BOTTOM = 44, WHITE_MARK_BOTTOM_FROM_BOTTOM = 20;
  constexpr int BLACK_MARK_TOP = 52, BLACK_MARK_BOTTOM = 74;
  constexpr int MARK_INSET = 3;
  if (!onKeyboard(note) || (note != wrongKey && !hintedKeys[note])) return;
  const ViewLayout& l = layout_;
  const int n = int(note) - FIRST_KEY_NOTE;
  const SemitoneKey& key = OCTAVE_KEYS[size_t(n % 12)];
  const int left = l.keyboardLeft + (n / 12) * 7 * l.whiteKeyWidth + key.offset;
  const int width = key.black ? BLACK_KEY_WIDTH : l.whiteKeyWidth;
  const Rect mark = key.black ? Rect{left + MARK_INSET, l.keyboardTop + BLACK_MARK_TOP, left + width - MARK_INSET,
                                     l.keyboardTop + BLACK_MARK_BOTTOM}
                              : Rect{left + MARK_INSET, l.keyboardBottom - WHITE_MARK_TOP_FROM_BOTTOM,
                                     left + width - MARK_INSET, l.keyboardBottom - WHITE_MARK_BOTTOM_FROM_BOTTOM};
  fillRect(backBuffer_, mark, note == wrongKey ? WRONG_NOTE_COLOUR : HINT_KEY_COLOUR);
}

void MainView::resetKeyboard() {
  const ViewLayout& l = layout_;
  drawReleasedKeyboard();
  invalidate(l.keyboardLeft, l.keyboardTop, l.keyboardRight, l.keyboardBottom);
}
