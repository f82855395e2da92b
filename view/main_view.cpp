// The view's fixed geometry, its back buffer and the two images that live as
// long as it does, and the repaint from the buffer.
#include "view/main_view.h"

#include "base/key_notes.h"
#include "platform/platform.h"
#include "sound/midi_out.h"

void ViewLayout::assign(int lowerStaffOffset, int keyShift) {
  staffLeft = 20;
  staffRight = staffLeft + 720;
  timeOriginX = staffLeft + 60 + keyShift;
  pixelsPerUnit = 2;
  staffTop = 78;
  staffBottom = staffTop + 130 + lowerStaffOffset;
  lineSpacing = 10;
  statusLeft = 20;
  statusRight = statusLeft + 720;
  statusTextX = statusLeft + 30;
  glyphWidth = 18;
  statusTop = staffBottom + 30;
  statusBottom = statusTop + 48;
  rollerLeft = statusRight + 10;
  rollerWidth = 20;
  rollerTop = statusTop + 5;
  rollerHeight = 38;
  keyboardLeft = 20;
  whiteKeyWidth = 20;
  keyboardRight = keyboardLeft + 36 * whiteKeyWidth;
  keyboardTop = statusBottom + 30;
  blackKeyBottom = keyboardTop + 80;
  keyboardBottom = blackKeyBottom + 50;
  sliderLeft = keyboardRight + 10;
  sliderWidth = 20;
  knobLeft = sliderLeft + 4;
  knobWidth = 12;
  sliderTop = keyboardTop;
  sliderHeight = 130;
  knobHeight = 10;
  knobTopMin = sliderTop + 10;
  knobTopMax = knobTopMin + 100;
  bufferWidth = 780;
  bufferHeight = keyboardBottom + 10;
}

MainView::MainView(ShownState program, PointerKeys pointerKeys, NoteSequence& notes, MidiOut& sound)
    : pointerKeys(pointerKeys), program(program), notes(notes), sound(sound) {}

MainView::~MainView() {
  if (!made_) return;
  // Released in the order they were made.
  backBuffer_ = Image();
  noteSprites_ = Image();
  restoreStrip_ = Image();
  answerSprites = Image();
  wrongSprites = Image();
  signSprites = Image();
  answerSignSprites = Image();
  wrongSignSprites = Image();
  made_ = false;
}

void MainView::assignLayout() { layout_.assign(lowerStaffOffset(clef()), keySignatureShift(key())); }

void MainView::layOut() {
  assignLayout();
  ghostShown_ = false;
  // The window has a fixed size: later sizing events keep what is drawn.
  if (made_) return;

  makeBackBuffer();
  noteSprites_ = platform::loadBitmap("IDB_NOTE");
  made_ = true;
  // A grand staff chosen in the settings file makes the window taller from the start.
  if (layout_.bufferHeight != standardLayout().bufferHeight)
    platform::setClientSize(layout_.bufferWidth, layout_.bufferHeight);
  // The first paint shows the whole buffer, not only the steps' rectangles.
  invalidate(0, 0, layout_.bufferWidth, layout_.bufferHeight);
}

void MainView::makeBackBuffer() {
  const ViewLayout& l = layout_;
  backBuffer_ = Image(l.bufferWidth, l.bufferHeight, backgroundColour);
  spellingReasonShown.clear();
  drawStaffBackground();
  drawStatusLine();
  drawRoller(false, false);
  drawVolumeSlider(l.knobTopMax - sound.volume());
  drawReleasedKeyboard();
  restoreStrip_ = Image(20, l.staffBottom - l.staffTop);
}

void MainView::clefChanged() {
  // Before the window's first layout there is nothing drawn yet: the layout
  // will take the clef as it finds it.
  if (!made_) return;
  answerShown = false;
  const int staffHeight = layout_.staffBottom - layout_.staffTop;
  assignLayout();
  if (layout_.staffBottom - layout_.staffTop != staffHeight) {
    ghostShown_ = false;
    dragState_ = None;
    makeBackBuffer();
    platform::setClientSize(layout_.bufferWidth, layout_.bufferHeight);
    invalidate(0, 0, layout_.bufferWidth, layout_.bufferHeight);
  }
  redrawStaff();
}

void MainView::keyChanged() {
  if (!made_) return;
  answerShown = false;
  assignLayout();
  ghostShown_ = false;
  redrawStaff();
  // The black keys' names follow the key's spelling.
  if (noteNames_ != NoNames) resetKeyboard();
}

void MainView::drawReleasedKeyboard() {
  const ViewLayout& l = layout_;
  copyBlock(backBuffer_, l.keyboardLeft, l.keyboardTop, l.keyboardRight - l.keyboardLeft,
            l.keyboardBottom - l.keyboardTop, platform::loadIndexedBitmap("IDB_KEYBOARD"), 0, 0);
  drawKeyNames({l.keyboardLeft, l.keyboardTop, l.keyboardRight, l.keyboardBottom}, -1);
  for (int note = FIRST_KEY_NOTE; note <= LAST_KEY_NOTE; ++note) drawKeyMark(uint8_t(note));
}

void MainView::paint(platform::Painter& painter, const Rect& invalid) {
  platform::paintFromBuffer(painter, backBuffer_, invalid);
}

void MainView::invalidate(int left, int top, int right, int bottom) { platform::invalidate({left, top, right, bottom}); }
