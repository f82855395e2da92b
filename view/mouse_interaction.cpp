// The pointer over the view: playing the keyboard, writing and erasing on the
// staff, the ghost note, the roller and the volume knob.
#include <cstdint>

#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

bool inKeyboard(const ViewLayout& l, int x, int y) {
  return l.keyboardTop < y && y < l.keyboardBottom && l.keyboardLeft <= x && x < l.keyboardRight;
}

bool inStaff(const ViewLayout& l, int x, int y) {
  return l.staffTop < y && y < l.staffBottom && l.staffLeft <= x && x < l.staffRight;
}

bool inRollerColumn(const ViewLayout& l, int x) { return l.rollerLeft < x && x < l.rollerLeft + l.rollerWidth; }

int rollerMiddle(const ViewLayout& l) { return l.rollerTop + l.rollerHeight / 2; }

bool inRoller(const ViewLayout& l, int x, int y) {
  return inRollerColumn(l, x) && l.rollerTop < y && y < l.rollerTop + l.rollerHeight;
}

// The halves for moves and releases are both open at the middle row, so a
// press there (which counts as the lower half) is cancelled by any move.
bool inRollerUpperHalf(const ViewLayout& l, int x, int y) {
  return inRollerColumn(l, x) && l.rollerTop < y && y < rollerMiddle(l);
}

bool inRollerLowerHalf(const ViewLayout& l, int x, int y) {
  return inRollerColumn(l, x) && rollerMiddle(l) < y && y < l.rollerTop + l.rollerHeight;
}

// A square of the knob's height at its top-left corner, open on all sides.
bool inKnob(const ViewLayout& l, int knobTop, int x, int y) {
  return l.knobLeft < x && x < l.knobLeft + l.knobHeight && knobTop < y && y < knobTop + l.knobHeight;
}

bool inSlider(const ViewLayout& l, int x, int y) {
  return l.sliderLeft <= x && x <= l.sliderLeft + l.sliderWidth && l.sliderTop <= y &&
         y <= l.sliderTop + l.sliderHeight;
}

// The pointer is grabbed while the button is held, so a drag can end above
// the window, where y arrives as an unsigned 16-bit value; the knob must read
// it as the negative y it is, or a flick upwards would silence the volume.
int knobPointerY(int y) { return int(int16_t(uint16_t(y))); }

bool writesNotes(NoteLength noteLength) { return noteLength == NoteLength::Whole || noteLength == NoteLength::Half || noteLength == NoteLength::Quarter; }

}  // namespace

void MainView::pressKeyAt(int x, int y) {
  const uint8_t note = hitKeyboard(layout_, program.mode(), x, y, clef(), key());
  if (note != 0 && pointerKeys.press && pointerKeys.press(note)) lastKey_ = note;
}

bool MainView::releasePointerKey() { return pointerKeys.release && pointerKeys.release(); }

void MainView::finishRollerPress(bool inside, int step) {
  if (inside) return stepRoller(step);
  drawStatusLine();
  drawRoller(false, false);
}

bool MainView::clickStaff(int x, int y) {
  const Mode mode = program.mode();
  const NoteLength noteLength = program.noteLength();
  // The staff stays as it is while it is practised.
  if (mode == Mode::Game || waitCursorTime() >= 0) return false;
  const StaffHit hit = snapToStaff(layout_, noteLength, x, y, clef());
  if (!hit.hit) return false;
  if (!writesNotes(noteLength)) {
    if (!notes.removeNote(hit.note)) return false;
    redrawStaff();
    return true;
  }
  if (mode == Mode::Record) {
    placeRecordCursor(hit.note.time, 0);
    redrawStaff();
    return false;
  }
  NoteEvent note = hit.note;
  // Under a key the note is the one its place reads as, with no sign of
  // its own: the key's, or an accidental's earlier in the bar.
  if (isKeyFifths(key()))
    note.accidentals = bitsOfAlteration(alterationInEffect(notes.userNotes.data(), size_t(notes.userCount()),
                                                           key(), note.time, note.pitch, note.staff));
  if (!notes.addNote(note)) return false;
  redrawStaff();
  return true;
}

void MainView::stepRoller(int step) {
  if (program.mode() == Mode::Keyboard) {
    program.setInstrument(program.instrumentIndex() + step);
  } else if (program.mode() == Mode::Hearing) {
    program.setHearingLevel(program.hearingLevel() + step);
    notes.clear();
    redrawStaff();
  }
  drawStatusLine();
  drawRoller(false, false);
}

void MainView::stepVolume(int step) {
  const ViewLayout& l = layout_;
  drawVolumeSlider(knobTop_ - step);
  sound.setVolume(l.knobTopMax - knobTop_);
}

void MainView::mouseMove(bool leftHeld, int x, int y) {
  const ViewLayout& l = layout_;
  // Leaving the pressed roller half cancels the press for good.
  if (dragState_ == RollerUp) {
    if (inRollerUpperHalf(l, x, y)) return;
    dragState_ = None;
    drawRoller(false, false);
  }
  if (dragState_ == RollerDown) {
    if (inRollerLowerHalf(l, x, y)) return;
    dragState_ = None;
    drawRoller(false, false);
  }

  if (dragState_ == VolumeKnob) {
    drawVolumeSlider(knobPointerY(y) - knobGrabOffset_);
    if (!inSlider(l, x, y)) {
      sound.setVolume(l.knobTopMax - knobTop_);
      dragState_ = None;
    }
  }

  // A key sounds only while the button is held; a move without it means its
  // release went to a menu or dialog that had taken the pointer.
  if (!leftHeld) releasePointerKey();

  if (inKeyboard(l, x, y)) {
    if (leftHeld) {
      const uint8_t note = hitKeyboard(l, program.mode(), x, y, clef(), key());
      if (note != 0 && note != lastKey_) {
        if (pointerKeys.slide) pointerKeys.slide(note);
        lastKey_ = note;
      }
    }
  } else if (releasePointerKey()) {
    lastKey_ = 0;
  }

  const bool moved = Point{x, y} != pointerAt;
  pointerAt = {x, y};
  if (inStaff(l, x, y)) {
    if (program.mode() == Mode::Record || program.mode() == Mode::Game) return;
    if (moved) pointerOverStaff(x, y);
    // The keyboard's cursor keeps its mark while the pointer rests.
    if (cursorShown) return;
    if (writesNotes(program.noteLength())) {
      dragState_ = GhostNote;
      showGhostNote(x, y);
    } else {
      hideGhostNote();
    }
  } else if (dragState_ == GhostNote) {
    dragState_ = None;
    if (!cursorShown) hideGhostNote();
  }
}

void MainView::leftButtonDown(int x, int y) {
  const ViewLayout& l = layout_;
  if (inKeyboard(l, x, y)) {
    dragState_ = None;
    pressKeyAt(x, y);
  } else if (inStaff(l, x, y)) {
    dragState_ = None;
    clickStaff(x, y);
  } else if (inRoller(l, x, y)) {
    const bool upper = y < rollerMiddle(l);
    dragState_ = upper ? RollerUp : RollerDown;
    drawRoller(upper, !upper);
  } else if (inKnob(l, knobTop_, x, y)) {
    dragState_ = VolumeKnob;
    knobGrabOffset_ = y - knobTop_;
  }
}

void MainView::leftButtonUp(int x, int y) {
  const ViewLayout& l = layout_;
  const int32_t released = dragState_;
  dragState_ = None;
  // Any release ends the held key, wherever it happens.
  releasePointerKey();
  if (released == RollerUp) finishRollerPress(inRollerUpperHalf(l, x, y), +1);
  if (released == RollerDown) finishRollerPress(inRollerLowerHalf(l, x, y), -1);
  if (released == VolumeKnob) {
    drawVolumeSlider(knobPointerY(y) - knobGrabOffset_);
    sound.setVolume(l.knobTopMax - knobTop_);
  }
}
