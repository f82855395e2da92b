// The marks of a practice that waits for the right key: its cursor on the
// staff, the wrong key struck (on the staff and on the keyboard) and the
// keys of the note waited for, lit as a hint.
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

// Beside the note waited for, as the answer stands beside a hearing note.
constexpr int WRONG_NOTE_OFFSET = 22;

}  // namespace

void MainView::placeWaitCursor(int32_t time) {
  waitCursor = time;
  redrawStaff();
}

void MainView::markWrongKey(uint8_t note) {
  const uint8_t old = wrongKey;
  wrongKey = note;
  if (old != 0) showKey(old, sound.keySounds(old));
  if (note != 0) showKey(note, sound.keySounds(note));
  redrawStaff();
}

void MainView::showHintKeys(const std::vector<uint8_t>& keys) {
  const std::array<bool, 128> old = hintedKeys;
  hintedKeys.fill(false);
  for (uint8_t key : keys)
    if (key < hintedKeys.size()) hintedKeys[key] = true;
  for (size_t key = 0; key < hintedKeys.size(); ++key)
    if (old[key] != hintedKeys[key]) showKey(uint8_t(key), sound.keySounds(uint8_t(key)));
}

void MainView::clearWaitMarks() {
  showHintKeys({});
  waitCursor = -1;
  markWrongKey(0);
}

void MainView::drawWrongKeyOnStaff() {
  // A key far off the staff is marked on the keyboard only.
  if (wrongKey == 0 || wrongKey < lowestWritablePitch(clef()) - 2 || wrongKey > highestWritablePitch(clef()) + 2) return;
  const int32_t time = program.mode() == Mode::Game ? 0 : waitCursor;
  if (time < 0) return;
  const NoteEvent mark{uint16_t(time), uint8_t(NoteLength::Quarter), wrongKey, 0, staffForKey(clef(), wrongKey)};
  const Point head = notePosition(layout_, mark, clef());
  drawNote(head.x + WRONG_NOTE_OFFSET, head.y, mark, wrongNoteSprites());
}
