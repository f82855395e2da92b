// The staff: background with clef and guide lines, the written notes with
// their ledger lines, the Record cursor and the ghost note under the pointer.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "view/main_view.h"

namespace {

constexpr int GLYPH_WIDTH = 12;
constexpr int GLYPH_HEIGHT = 36;
constexpr int GUIDE_LINE_HEIGHT = 40;
constexpr int CLEF_WIDTH = 30;
constexpr int CLEF_HEIGHT = 120;
constexpr int GHOST_HALF_WIDTH = 10;   // the saved column spans x' - 10 .. x' + 9
constexpr int GHOST_REPAINT_HALF = 25;
constexpr int LEDGER_HALF_WIDTH = 10;
constexpr int HIGHEST_STEM_UP_PITCH = 71;  // B4, the middle line
constexpr int GAME_NOTES_SHOWN = 10;
// The question's note stands this far right of the learner's note of the same
// time, so that both heads and their ledger lines stay apart.
constexpr int ANSWER_OFFSET = 22;

struct GuideLines {
  int count = 0;
  int spacing = 0;
};

// One line per slot of the grid the user writes on, or per note the current
// exercise expects.
GuideLines guideLinesFor(Mode mode, NoteLength noteLength, int pixelsPerUnit, const NoteSequence& notes) {
  const int32_t units = unitsOf(noteLength);
  if (noteLength == NoteLength::Eraser)
    return {STAFF_TIME_UNITS / unitsOf(NoteLength::Quarter), unitsOf(NoteLength::Quarter) * pixelsPerUnit};
  const int spacing = units * pixelsPerUnit;
  switch (mode) {
    case Mode::Keyboard:
    case Mode::Record: return {units > 0 ? STAFF_TIME_UNITS / units : 0, spacing};
    case Mode::Hearing: return {notes.questionLength(), spacing};
    case Mode::Game: return {1, spacing};
  }
  return {};
}

// Glyph cell of IDB_NOTE by note length: whole, half, anything else quarter.
int glyphCellX(uint8_t length) {
  if (length == unitsOf(NoteLength::Whole)) return 0;
  if (length == unitsOf(NoteLength::Half)) return GLYPH_WIDTH;
  return 2 * GLYPH_WIDTH;
}

void drawGlyph(Image& target, int x, int y, bool stemUp, uint8_t length, const Image& sprites) {
  const int cellX = glyphCellX(length);
  // The head's centre sits at row 31 of the cell; turned, the stem hangs down.
  if (stemUp)
    andBlock(target, x - 6, y - 31, GLYPH_WIDTH, GLYPH_HEIGHT, sprites, cellX, 0);
  else
    andBlockHalfTurn(target, x - 6, y - 4, GLYPH_WIDTH, GLYPH_HEIGHT, sprites, cellX, 0);
}

// The glyphs' black ink turned into `colour`; ANDed like the black glyphs,
// they keep the staff lines under them black.
Image tinted(const Image& glyphs, Pixel colour) {
  Image result = glyphs;
  for (Pixel& p : result.pixels)
    if (p == rgb(0, 0, 0)) p = colour;
  return result;
}

// The staff picture's height as the staff area shows it; the grand staff's
// bass staff is the same picture again, GRAND_STAFF_LOWER_OFFSET lower.
constexpr int STAFF_PICTURE_HEIGHT = 130;
// The staff picture's bar lines at its two ends, joined across the grand
// staff, and the brace left of the first one.
constexpr int BAR_LINE_LEFT = 9;
constexpr int BAR_LINE_RIGHT = 710;
constexpr int BRACE_WIDTH = 8;

// The cells of IDB_ACCIDENTAL, each drawn from its left edge with the head's
// row at row 12: the sharp, the flat and the natural.
constexpr int SIGN_CELL_HEIGHT = 24;
constexpr int SIGN_ANCHOR_ROW = 12;
struct SignCell {
  int x, width;
};
constexpr SignCell SIGN_CELLS[4] = {{0, 0}, {0, 6}, {8, 5}, {16, 5}};
// A sign ends a pixel short of its head; a chord's signs that would touch
// stand in further columns to the left, a column this far apart.
constexpr int SIGN_GAP = 1;
constexpr int SIGN_COLUMN = 7;
constexpr int HEAD_HALF_WIDTH = 6;
// Two signs of a chord that lie nearer than this share no column.
constexpr int SIGN_CLEARANCE = 20;
// The key signature starts right of either clef's ink, its sharps and flats
// each a glyph's width apart; the first note's own sign then still has its
// room before its head.
constexpr int KEY_SIGNATURE_LEFT = 40;  // from staffLeft
constexpr int SHARP_ADVANCE = 6;
constexpr int FLAT_ADVANCE = 5;
constexpr int KEY_TO_NOTE_ROOM = 1 + 6 + SIGN_GAP + HEAD_HALF_WIDTH;
constexpr int USUAL_TIME_ORIGIN = 60;  // from staffLeft
// A bar line stands this far left of its bar's first slot: between the last
// quarter note of the bar before and the next bar's first sign.
constexpr int BAR_LINE_BEFORE_SLOT = 20;

const char* clefBitmap(uint8_t staff, int32_t clef) {
  return clef == BassClef || (clef == GrandStaff && staff == LowerStaff) ? "IDB_CLEF_F" : "IDB_CLEF_G";
}

}  // namespace

int32_t MainView::clef() const { return program.clef ? program.clef() : TrebleClef; }

int32_t MainView::key() const { return program.key ? program.key() : NO_KEY; }

int keySignatureShift(int32_t key) {
  const int32_t fifths = fifthsOf(key);
  if (fifths == 0) return 0;
  const int count = fifths > 0 ? fifths : -fifths;
  const int advance = fifths > 0 ? SHARP_ADVANCE : FLAT_ADVANCE;
  const int width = SIGN_CELLS[size_t(fifths > 0 ? AccidentalSign::Sharp : AccidentalSign::Flat)].width;
  const int lastInk = KEY_SIGNATURE_LEFT + (count - 1) * advance + width - 1;
  return std::max(0, lastInk + 1 + KEY_TO_NOTE_ROOM - USUAL_TIME_ORIGIN);
}

const Image& MainView::signSpritesIn(Pixel colour) {
  if (signSprites.empty()) signSprites = platform::loadBitmap("IDB_ACCIDENTAL");
  if (colour == ANSWER_COLOUR) {
    if (answerSignSprites.empty()) answerSignSprites = tinted(signSprites, ANSWER_COLOUR);
    return answerSignSprites;
  }
  if (colour == WRONG_NOTE_COLOUR) {
    if (wrongSignSprites.empty()) wrongSignSprites = tinted(signSprites, WRONG_NOTE_COLOUR);
    return wrongSignSprites;
  }
  return signSprites;
}

void MainView::drawKeySignature() {
  const int32_t fifths = fifthsOf(key());
  if (fifths == 0) return;
  const ViewLayout& l = layout_;
  const Image& sprites = signSpritesIn(rgb(0, 0, 0));
  for (const StaffPlace& place : staffPlaces(clef())) {
    int x = l.staffLeft + KEY_SIGNATURE_LEFT;
    for (const KeySignatureSign& sign : keySignatureSigns(fifths, readsBassClef(clef(), place))) {
      const SignCell& cell = SIGN_CELLS[size_t(sign.sharp ? AccidentalSign::Sharp : AccidentalSign::Flat)];
      andBlock(backBuffer_, x, staffStepY(l, place, sign.step) - SIGN_ANCHOR_ROW, cell.width, SIGN_CELL_HEIGHT,
               sprites, cell.x, 0);
      x += sign.sharp ? SHARP_ADVANCE : FLAT_ADVANCE;
    }
  }
}

void MainView::drawBarLines() {
  const ViewLayout& l = layout_;
  const std::span<const StaffPlace> places = staffPlaces(clef());
  // On the grand staff the bar lines run through both staves, as its end lines do.
  const int top = l.staffTop + 3 * l.lineSpacing + places.front().yOffset;
  const int bottom = l.staffTop + 7 * l.lineSpacing + places.back().yOffset;
  for (int bar = 1; bar * BAR_TIME_UNITS < STAFF_TIME_UNITS; ++bar) {
    const int x = l.timeOriginX + bar * BAR_TIME_UNITS * l.pixelsPerUnit - BAR_LINE_BEFORE_SLOT;
    if (places.size() > 1) {
      fillRect(backBuffer_, {x, top, x + 1, bottom + 1}, rgb(0, 0, 0));
      continue;
    }
    fillRect(backBuffer_, {x, top, x + 1, l.staffTop + 7 * l.lineSpacing + 1}, rgb(0, 0, 0));
  }
}

void MainView::drawSigns(const NoteEvent* shown, size_t count, int shiftX, const std::vector<Pixel>& colours) {
  const Mode mode = program.mode();
  const std::vector<AccidentalSign> signs = accidentalSigns(shown, count, fifthsOf(key()), mode != Mode::Game);
  // Each sign takes the column nearest its head that no sign of the same
  // chord already holds within its clearance, from the top note down.
  struct Placed {
    int time, y, column;
  };
  std::vector<Placed> placed;
  std::vector<size_t> order;
  for (size_t i = 0; i < count; ++i)
    if (signs[i] != AccidentalSign::None) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Point pa = notePosition(layout_, shown[a], clef()), pb = notePosition(layout_, shown[b], clef());
    return pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y;
  });
  for (const size_t i : order) {
    const Point head = notePosition(layout_, shown[i], clef());
    int column = 0;
    for (bool taken = true; taken; ++column) {
      taken = std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
        return p.time == head.x && p.column == column && std::abs(p.y - head.y) < SIGN_CLEARANCE;
      });
      if (!taken) break;
    }
    placed.push_back({head.x, head.y, column});
    const SignCell& cell = SIGN_CELLS[size_t(signs[i])];
    const int right = head.x + shiftX - HEAD_HALF_WIDTH - SIGN_GAP - column * SIGN_COLUMN;
    andBlock(backBuffer_, right - cell.width, head.y - SIGN_ANCHOR_ROW, cell.width, SIGN_CELL_HEIGHT,
             signSpritesIn(colours[i]), cell.x, 0);
  }
}

void MainView::drawStaffPictures() {
  const ViewLayout& l = layout_;
  const int32_t shown = clef();
  const int width = l.staffRight - l.staffLeft;
  const IndexedImage& picture = platform::loadIndexedBitmap("IDB_STUFF");
  for (const StaffPlace& place : staffPlaces(shown))
    copyBlock(backBuffer_, l.staffLeft, l.staffTop + place.yOffset, width, STAFF_PICTURE_HEIGHT, picture, 0, 0);
  for (const StaffPlace& place : staffPlaces(shown))
    andBlock(backBuffer_, l.staffLeft + 10, l.staffTop + place.yOffset, CLEF_WIDTH, CLEF_HEIGHT,
             platform::loadBitmap(clefBitmap(place.staff, shown)), 0, 0);
  drawKeySignature();
  if (shown != GrandStaff) return;
  // One system: the bar lines run through both staves, the brace holds them.
  const int top = l.staffTop + 3 * l.lineSpacing;
  const int bottom = l.staffTop + 7 * l.lineSpacing + GRAND_STAFF_LOWER_OFFSET;
  for (const int column : {BAR_LINE_LEFT, BAR_LINE_RIGHT})
    fillRect(backBuffer_, {l.staffLeft + column, top, l.staffLeft + column + 1, bottom + 1}, rgb(0, 0, 0));
  const Image& brace = platform::loadBitmap("IDB_BRACE");
  andBlock(backBuffer_, l.staffLeft + BAR_LINE_LEFT - 1 - BRACE_WIDTH, top, BRACE_WIDTH, bottom - top + 1, brace, 0, 0);
}

void MainView::drawStaffBackground() {
  const ViewLayout& l = layout_;
  drawStaffPictures();

  const Mode mode = program.mode();
  const NoteLength noteLength = program.noteLength();
  const GuideLines guides = guideLinesFor(mode, noteLength, l.pixelsPerUnit, notes);
  const Image& blueLine = platform::loadBitmap("IDB_BLUELINE");
  for (const StaffPlace& place : staffPlaces(clef())) {
    const int lineTop = l.staffTop + 3 * l.lineSpacing + place.yOffset;
    for (int k = 0; k < guides.count; ++k)
      copyBlock(backBuffer_, l.timeOriginX + k * guides.spacing, lineTop, 1, GUIDE_LINE_HEIGHT, blueLine, 0, 0);

    if (mode == Mode::Record && noteLength != NoteLength::Eraser && recordCursor_ != STAFF_TIME_UNITS)
      copyBlock(backBuffer_, l.timeOriginX + recordCursor_ * l.pixelsPerUnit, lineTop, 1, GUIDE_LINE_HEIGHT,
                platform::loadBitmap("IDB_REDLINE"), 0, 0);
    // The practised staff's cursor stands at the note or chord it waits for.
    if (mode == Mode::Keyboard && waitCursor >= 0)
      copyBlock(backBuffer_, l.timeOriginX + waitCursor * l.pixelsPerUnit, lineTop, 1, GUIDE_LINE_HEIGHT,
                platform::loadBitmap("IDB_REDLINE"), 0, 0);
  }
}

void MainView::redrawStaff() {
  ghostShown_ = false;  // the redraw paints over it
  drawStaffBackground();
  const Mode mode = program.mode();
  const int count = mode == Mode::Game ? GAME_NOTES_SHOWN : notes.userCount();
  std::vector<NoteEvent> shown;
  for (int i = 0; i < count; ++i) {
    NoteEvent note;
    if (!notes.noteForDisplay(i, note)) continue;
    shown.push_back(note);
    if (note.pitch == 0) continue;
    const Point head = notePosition(layout_, note, clef());
    const bool wrong = answerShown && wrongNotesMarked && mode == Mode::Hearing && !answerHas(note);
    drawNote(head.x, head.y, note, wrong ? wrongNoteSprites() : noteSprites_);
  }
  // Signs and bar lines come in only with a key or an altered note: a staff
  // of white keys under no key is drawn as it always was.
  const bool answerDrawn = answerShown && mode == Mode::Hearing;
  const bool signsInPlay = key() != NO_KEY || anyAltered(shown.data(), shown.size()) ||
                           (answerDrawn && anyAltered(notes.questionNotes.data(), size_t(notes.questionCount)));
  if (signsInPlay) {
    if (mode != Mode::Game) drawBarLines();
    std::vector<Pixel> colours;
    for (const NoteEvent& n : shown)
      colours.push_back(answerDrawn && wrongNotesMarked && !answerHas(n) ? WRONG_NOTE_COLOUR : rgb(0, 0, 0));
    drawSigns(shown.data(), shown.size(), 0, colours);
  }
  if (answerDrawn) {
    drawAnswerNotes();
    if (signsInPlay)
      drawSigns(notes.questionNotes.data(), size_t(notes.questionCount), ANSWER_OFFSET,
                std::vector<Pixel>(size_t(notes.questionCount), ANSWER_COLOUR));
  }
  drawWrongKeyOnStaff();
  drawSpellingReason();
  // The keyboard's cursor stays over what the redraw brought.
  if (cursorShown) drawStaffCursor();
  invalidate(layout_.staffLeft, layout_.staffTop, layout_.staffRight, layout_.staffBottom);
  platform::viewPartChanged(platform::VIEW_PART_STAFF);
  announceChanges();
}

void MainView::drawNoteGlyph(int x, int y, uint8_t pitch, uint8_t length) {
  drawGlyph(backBuffer_, x, y, pitch <= HIGHEST_STEM_UP_PITCH, length, noteSprites_);
}

void MainView::drawNote(int x, int y, const NoteEvent& note, const Image& sprites) {
  const StaffPlace& place = staffPlace(clef(), note.staff);
  drawGlyph(backBuffer_, x, y, stemUp(place, note.pitch), note.length, sprites);
  drawLedgerLines(x, y, place.yOffset);
}

void MainView::drawAnswerNotes() {
  if (answerSprites.empty()) answerSprites = tinted(noteSprites_, ANSWER_COLOUR);
  for (int32_t i = 0; i < notes.questionCount; ++i) {
    const NoteEvent& note = notes.questionNotes[size_t(i)];
    const Point head = notePosition(layout_, note, clef());
    drawNote(head.x + ANSWER_OFFSET, head.y, note, answerSprites);
  }
}

bool MainView::answerHas(const NoteEvent& note) const {
  for (int32_t i = 0; i < notes.questionCount; ++i) {
    const NoteEvent& asked = notes.questionNotes[size_t(i)];
    if (asked.time == note.time && asked.pitch == note.pitch && asked.accidentals == note.accidentals) return true;
  }
  return false;
}

const Image& MainView::wrongNoteSprites() {
  if (wrongSprites.empty()) wrongSprites = tinted(noteSprites_, WRONG_NOTE_COLOUR);
  return wrongSprites;
}

void MainView::showAnswer(bool shown) {
  answerShown = shown;
  redrawStaff();
}

void MainView::forgetAnswer() {
  answerShown = false;
  wrongNotesMarked = false;
}

void MainView::markWrongNotes() { wrongNotesMarked = true; }

void MainView::drawLedgerLines(int x, int y) { drawLedgerLines(x, y, 0); }

void MainView::drawLedgerLines(int x, int y, int staffOffset) {
  const int spacing = layout_.lineSpacing;
  const int staffTop = layout_.staffTop + staffOffset;
  const int above = staffTop + 2 * spacing;  // one spacing over the top line
  const int below = staffTop + 8 * spacing;  // one spacing under the bottom line
  auto ledger = [&](int row) { blackHorizontalLine(backBuffer_, x - LEDGER_HALF_WIDTH, x + LEDGER_HALF_WIDTH, row); };
  if (y >= below) {
    for (int row = below; row <= y; row += spacing) ledger(row);
  } else if (y <= above) {
    ledger(above);
    if (y <= staffTop + spacing) ledger(staffTop + spacing);
  }
}

void MainView::showGhostNote(int x, int y) {
  const StaffHit snapped = snapToStaff(layout_, program.noteLength(), x, y, clef());
  if (!snapped.hit) {
    hideGhostNote();
    return;
  }
  if (snapped.x == ghostX_ && snapped.y == ghostY_) return;
  hideGhostNote();
  drawGhost(snapped.x, snapped.y, snapped.note, noteSprites_);
}

void MainView::drawGhost(int x, int y, const NoteEvent& note, const Image& sprites) {
  const ViewLayout& l = layout_;
  copyBlock(restoreStrip_, 0, 0, 2 * GHOST_HALF_WIDTH, l.staffBottom - l.staffTop, backBuffer_, x - GHOST_HALF_WIDTH,
            l.staffTop);
  drawNote(x, y, note, sprites);
  ghostX_ = x;
  ghostY_ = y;
  ghostShown_ = true;
  invalidate(ghostX_ - GHOST_REPAINT_HALF, l.staffTop, ghostX_ + GHOST_REPAINT_HALF, l.staffBottom);
}

void MainView::hideGhostNote() {
  if (!ghostShown_) return;
  const ViewLayout& l = layout_;
  copyBlock(backBuffer_, ghostX_ - GHOST_HALF_WIDTH, l.staffTop, 2 * GHOST_HALF_WIDTH, l.staffBottom - l.staffTop,
            restoreStrip_, 0, 0);
  ghostShown_ = false;
  invalidate(ghostX_ - GHOST_REPAINT_HALF, l.staffTop, ghostX_ + GHOST_REPAINT_HALF, l.staffBottom);
}

void MainView::placeRecordCursor(int32_t base, int32_t advance) {
  const NoteLength length = program.noteLength();
  if (length == NoteLength::Eraser) return;
  const int32_t target = base == -1 ? recordCursor_ : base + advance;
  // The first slot boundary of the current grid at or after the target.
  for (int32_t i = 0; i <= 20; ++i) {
    const int32_t boundary = i * unitsOf(length);
    if (boundary >= target) {
      recordCursor_ = boundary >= STAFF_TIME_UNITS ? STAFF_TIME_UNITS : boundary;
      return;
    }
  }
}
