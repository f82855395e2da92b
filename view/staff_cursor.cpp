// The staff cursor: the ghost note moved by the arrow keys instead of the
// pointer, for those who write without a mouse. It stands on the same grid
// and rows as the pointer's ghost and writes what a click there would.
#include <algorithm>
#include <cstdlib>

#include "base/key_notes.h"
#include "platform/platform.h"
#include "view/main_view.h"

namespace {

constexpr int WHITE_KEYS_PER_OCTAVE = 7;
// The letters of the white keys from C, as WHITE_KEY_NOTES counts them.
constexpr char LETTERS[] = "CDEFGAB";

bool holds(const StaffPlace& place, int32_t index) {
  return place.lowestWritable <= index && index <= place.highestWritable;
}

// The staff of the clef that writes `index`: the place's own if it does,
// else the nearest other that does; none when no staff does.
const StaffPlace* staffWriting(int32_t clef, uint8_t preferred, int32_t index) {
  const std::span<const StaffPlace> places = staffPlaces(clef);
  if (preferred < places.size() && holds(places[preferred], index)) return &places[preferred];
  for (const StaffPlace& place : places)
    if (holds(place, index)) return &place;
  return nullptr;
}

int32_t whiteIndexOf(uint8_t pitch) {
  const auto found = std::lower_bound(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), pitch);
  return int32_t(std::min<ptrdiff_t>(found - WHITE_KEY_NOTES.begin(), ptrdiff_t(WHITE_KEY_NOTES.size()) - 1));
}

// The grid the cursor moves on: the chosen length's, the eraser's quarters.
int32_t slotLength(NoteLength noteLength) {
  return noteLength == NoteLength::Eraser ? unitsOf(NoteLength::Quarter) : unitsOf(noteLength);
}

bool writesNotes(NoteLength noteLength) { return noteLength != NoteLength::Eraser; }

}  // namespace

StaffCursorPlace cursorRowStepped(int32_t clef, StaffCursorPlace place, int steps) {
  const int direction = steps < 0 ? -1 : 1;
  for (int k = 0; k != steps; k += direction) {
    const int32_t next = place.whiteIndex + direction;
    const StaffPlace* staff = staffWriting(clef, place.staff, next);
    if (!staff) break;
    place.whiteIndex = next;
    place.staff = staff->staff;
  }
  return place;
}

StaffCursorPlace cursorOnLetter(int32_t clef, StaffCursorPlace place, char letter) {
  const char* found = std::find(LETTERS, LETTERS + WHITE_KEYS_PER_OCTAVE, letter);
  if (found == LETTERS + WHITE_KEYS_PER_OCTAVE) return place;
  const int32_t wanted = int32_t(found - LETTERS);
  // The rows of that name a fourth or less above and below; the nearer
  // first, and of two as near (a fourth each way) the lower.
  const int32_t up = ((wanted - place.whiteIndex % WHITE_KEYS_PER_OCTAVE) + WHITE_KEYS_PER_OCTAVE) % WHITE_KEYS_PER_OCTAVE;
  const int32_t nearer = up <= 3 ? place.whiteIndex + up : place.whiteIndex + up - WHITE_KEYS_PER_OCTAVE;
  const int32_t farther = up <= 3 ? nearer - WHITE_KEYS_PER_OCTAVE : nearer + WHITE_KEYS_PER_OCTAVE;
  for (const int32_t index : {nearer, farther}) {
    if (const StaffPlace* staff = staffWriting(clef, place.staff, index)) {
      place.whiteIndex = index;
      place.staff = staff->staff;
      return place;
    }
  }
  return place;
}

bool MainView::staffCursorMayShow() const {
  const Mode mode = program.mode();
  // Where the pointer's ghost note shows, and not while the staff is practised.
  return made_ && (mode == Mode::Keyboard || mode == Mode::Hearing) && waitCursorTime() < 0;
}

uint8_t MainView::staffCursorPitch() const { return WHITE_KEY_NOTES[size_t(staffCursorPlace().whiteIndex)]; }

StaffCursorPlace MainView::staffCursorPlace() const {
  const int32_t length = slotLength(program.noteLength());
  StaffCursorPlace shown = cursor;
  shown.time = std::min(cursor.time / length * length, STAFF_TIME_UNITS - length);
  // A clef chosen since holds the row to its own staves.
  if (!staffWriting(clef(), shown.staff, shown.whiteIndex)) {
    shown.whiteIndex = std::clamp(shown.whiteIndex, lowestWritableIndex(clef()), highestWritableIndex(clef()));
    shown.staff = staffWriting(clef(), shown.staff, shown.whiteIndex)->staff;
  }
  return shown;
}

Point MainView::staffCursorPoint() const {
  const StaffCursorPlace shown = staffCursorPlace();
  return {layout_.timeOriginX + shown.time * layout_.pixelsPerUnit,
          staffRowY(layout_, staffPlace(clef(), shown.staff), shown.whiteIndex)};
}

void MainView::placeStaffCursorAtStart() {
  // After the notes written, on the row of the last one; on an empty staff
  // at its start, on the middle line of the top staff.
  int32_t end = 0;
  const NoteEvent* last = nullptr;
  for (int32_t i = 0; i < notes.userCount(); ++i) {
    const NoteEvent& note = notes.userNotes[size_t(i)];
    if (note.pitch == 0 || note.time + note.length < end) continue;
    end = note.time + note.length;
    last = &note;
  }
  const StaffPlace& top = staffPlaces(clef()).front();
  cursor = {end, whiteIndexOf(top.highestStemUpPitch), top.staff};
  if (last) {
    const StaffPlace* staff = staffWriting(clef(), last->staff, whiteIndexOf(last->pitch));
    if (staff) cursor = {end, whiteIndexOf(last->pitch), staff->staff};
  }
  cursorPlaced = true;
}

void MainView::drawStaffCursor() {
  const NoteLength noteLength = program.noteLength();
  if (!staffCursorMayShow()) {
    cursorShown = false;
    cursorPlaced = false;
    return;
  }
  const Point at = staffCursorPoint();
  hideGhostNote();
  // With the eraser it is the mark of a note about to go: a red quarter.
  const bool erasing = !writesNotes(noteLength);
  const NoteEvent shown{uint16_t(0), uint8_t(slotLength(noteLength)), staffCursorPitch(), 0,
                        staffCursorPlace().staff};
  drawGhost(at.x, at.y, shown, erasing ? wrongNoteSprites() : noteSprites_);
}

void MainView::moveStaffCursor(int slots, int steps) {
  if (!staffCursorMayShow()) return;
  if (!cursorPlaced) placeStaffCursorAtStart();
  // The first key shows the cursor where it stands; the next ones move it.
  cursor = staffCursorPlace();
  if (cursorShown) {
    const int32_t length = slotLength(program.noteLength());
    const int32_t slot = cursor.time / length + slots;
    cursor.time = std::clamp(slot, 0, STAFF_TIME_UNITS / length - 1) * length;
    cursor = cursorRowStepped(clef(), cursor, steps);
  }
  cursorShown = true;
  drawStaffCursor();
  platform::viewPartChanged(platform::VIEW_PART_STAFF);
}

void MainView::hideStaffCursor() {
  if (!cursorShown) return;
  cursorShown = false;
  // Shown again, it starts after the notes then on the staff: a new
  // question's empty staff at its start.
  cursorPlaced = false;
  hideGhostNote();
  platform::viewPartChanged(platform::VIEW_PART_STAFF);
}

void MainView::clickAtStaffCursor() {
  if (!cursorShown || !staffCursorMayShow()) return;
  const Point at = staffCursorPoint();
  // The ghost is not a written note: what the click finds is beneath it.
  hideGhostNote();
  const bool written = clickStaff(at.x, at.y) && writesNotes(program.noteLength());
  if (written) moveStaffCursor(1, 0);
  if (ghostShown_) return;
  drawStaffCursor();
  platform::viewPartChanged(platform::VIEW_PART_STAFF);
}

void MainView::eraseAtStaffCursor() {
  if (!cursorShown || !staffCursorMayShow()) return;
  const Point at = staffCursorPoint();
  const StaffHit hit = snapToStaff(layout_, NoteLength::Eraser, at.x, at.y, clef());
  if (hit.hit && notes.removeNote(hit.note)) redrawStaff();
}

void MainView::writeNoteNamed(char letter) {
  if (!cursorShown || !staffCursorMayShow()) return;
  cursor = cursorOnLetter(clef(), staffCursorPlace(), letter);
  drawStaffCursor();
  clickAtStaffCursor();
}

void MainView::pointerOverStaff(int x, int y) {
  if (cursorShown) {
    hideStaffCursor();
    // The pointer's ghost is drawn afresh, even on the cursor's own slot.
    ghostX_ = ghostY_ = -1;
  }
  // The next arrow brings the cursor back where the pointer was.
  const StaffHit hit = snapToStaff(layout_, program.noteLength(), x, y, clef());
  if (!hit.hit) return;
  cursor = {hit.note.time, whiteIndexOf(hit.note.pitch), hit.note.staff};
  cursorPlaced = true;
}
