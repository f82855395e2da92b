#include "view/note_map.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/key_notes.h"
#include "base/note_names.h"
#include "platform/platform.h"
#include "view/key_names.h"
#include "view/staff_mapping.h"

namespace {

constexpr int ROW_STEP = 4;  // a line and a space: eight pixels between lines
constexpr int MARGIN = 6;
constexpr int STAVES_GAP = 12;
constexpr int HEAD_HALF_WIDTH = 4, HEAD_HALF_HEIGHT = 3;
constexpr int LEDGER_HALF = 5;
constexpr int MOST_SPACING = 13;
// Under the staves every C is named with its octave, so that a head can be
// found by its note.
constexpr int LABEL_GAP = 4;
// The lines of a staff lie under its top snap row: two ledger lines' rows,
// then five lines a line apart.
constexpr int32_t TOP_LINE_BELOW_TOP_INDEX = 4;
constexpr int32_t LINES = 5;

// The white keys a place of the clef shows: on the grand staff middle C
// and above on the treble staff, the keys below it on the bass staff.
struct MapStaff {
  const StaffPlace* place;
  int32_t lowest, highest;
  int top;  // y of the highest key's row
};

std::vector<MapStaff> mapStaves(int32_t clef) {
  std::vector<MapStaff> staves;
  int top = MARGIN;
  for (const StaffPlace& place : staffPlaces(clef)) {
    int32_t lowest = place.lowestWritable, highest = place.highestWritable;
    if (clef == GrandStaff) {
      if (place.staff == UpperStaff) lowest = std::max(lowest, C4_WHITE_INDEX);
      else highest = std::min(highest, C4_WHITE_INDEX - 1);
    }
    staves.push_back({&place, lowest, highest, top});
    top += (highest - lowest) * ROW_STEP + STAVES_GAP;
  }
  return staves;
}

const MapStaff& staffOf(const std::vector<MapStaff>& staves, int32_t index) {
  for (const MapStaff& staff : staves)
    if (index >= staff.lowest && index <= staff.highest) return staff;
  return staves.front();
}

int rowY(const MapStaff& staff, int32_t index) { return staff.top + (staff.highest - index) * ROW_STEP; }

int mapHeight(const std::vector<MapStaff>& staves) {
  const MapStaff& last = staves.back();
  return last.top + (last.highest - last.lowest) * ROW_STEP + HEAD_HALF_HEIGHT + LABEL_GAP + KEY_NAME_CELL_HEIGHT + MARGIN;
}

Pixel colourOf(NoteStanding standing) {
  switch (standing) {
    case NoteStanding::Missed: return NOTE_MAP_MISSED;
    case NoteStanding::Due: return NOTE_MAP_DUE;
    case NoteStanding::Learning: return NOTE_MAP_LEARNING;
    case NoteStanding::Known: return NOTE_MAP_KNOWN;
    default: return NOTE_MAP_UNSEEN;
  }
}

// Under the white keys' staves, above any staff of the signs.
void drawOctaveName(Image& map, int bottom, int centreX, int32_t whiteIndex) {
  const Image& glyphs = platform::loadBitmap("IDB_KEY_NAMES");
  const int cell = keyNameCell(LetterNames, whiteIndex);
  const int top = bottom - MARGIN - KEY_NAME_CELL_HEIGHT;
  andBlock(map, centreX - KEY_NAME_CELL_WIDTH / 2, top, KEY_NAME_CELL_WIDTH, KEY_NAME_CELL_HEIGHT, glyphs,
           cell * KEY_NAME_CELL_WIDTH, 0);
}

// An oval head; a hollow one keeps only its rim.
void drawHead(Image& map, const MapHead& at, Pixel colour, bool hollow) {
  for (int dy = -HEAD_HALF_HEIGHT; dy <= HEAD_HALF_HEIGHT; ++dy) {
    const int half = std::abs(dy) == HEAD_HALF_HEIGHT ? HEAD_HALF_WIDTH - 1 : HEAD_HALF_WIDTH;
    for (int dx = -half; dx <= half; ++dx) {
      const bool rim = std::abs(dy) == HEAD_HALF_HEIGHT || std::abs(dx) == half;
      if (hollow && !rim) continue;
      fillRect(map, {at.x + dx, at.y + dy, at.x + dx + 1, at.y + dy + 1}, colour);
    }
  }
}

}  // namespace

MapHead noteMapHead(int32_t clef, int32_t whiteIndex) {
  const int32_t lowest = lowestWritableIndex(clef), highest = highestWritableIndex(clef);
  const int spacing = std::min(MOST_SPACING, (NOTE_MAP_WIDTH - 2 * MARGIN - 2 * LEDGER_HALF) / std::max(1, highest - lowest));
  const std::vector<MapStaff> staves = mapStaves(clef);
  return {MARGIN + LEDGER_HALF + (whiteIndex - lowest) * spacing, rowY(staffOf(staves, whiteIndex), whiteIndex)};
}

namespace {

int32_t whiteIndexOf(int32_t written) {
  const auto found = std::find(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), uint8_t(written));
  return found == WHITE_KEY_NOTES.end() ? -1 : int32_t(found - WHITE_KEY_NOTES.begin());
}

// The heads of the notes written with a sign stand on staves of their own
// below the map's, one headed by a sharp and one by a flat, each on its
// letter's place: F#4 on the F of the first, Gb4 on the G of the second.
// Only the notes asked are drawn there, and only a staff that holds one.
constexpr int SIGN_CELL_X[2] = {0, 8};  // the sharp and the flat of IDB_ACCIDENTAL
constexpr int SIGN_CELL_WIDTH[2] = {6, 5};
constexpr int SIGN_CELL_HEIGHT = 24, SIGN_ANCHOR_ROW = 12;

bool onSignStaff(SpelledNote note, int sign, NoteStanding standing, int32_t clef) {
  const int32_t index = whiteIndexOf(writtenOf(note));
  return standing != NoteStanding::Unseen && isSpelledNote(note) && alterationOf(note) == (sign == 0 ? 1 : -1) &&
         index >= lowestWritableIndex(clef) && index <= highestWritableIndex(clef);
}

// Which of the two sign staves are drawn, how far down each is drawn and
// which of the clef's staves it keeps: only those its notes stand on, and of
// them only the rows from their lines to those notes, so that the map grows
// no more than it must.
struct SignStaves {
  bool drawn[2] = {false, false};
  int top[2] = {0, 0};
  std::vector<MapStaff> kept[2];
  int height = 0;  // the whole map's
};

SignStaves signStaves(int32_t clef, const std::vector<MapStaff>& staves,
                      const std::array<NoteStanding, SPELLED_NOTE_COUNT>& standings) {
  SignStaves signs;
  signs.height = mapHeight(staves);
  for (int sign = 0; sign < 2; ++sign) {
    std::vector<bool> holds(staves.size(), false);
    int highest = signs.height, lowest = 0;
    for (size_t note = 0; note < standings.size(); ++note) {
      if (!onSignStaff(SpelledNote(note), sign, standings[note], clef)) continue;
      const int32_t index = whiteIndexOf(writtenOf(SpelledNote(note)));
      const MapStaff& staff = staffOf(staves, index);
      holds[size_t(&staff - staves.data())] = true;
      highest = std::min(highest, rowY(staff, index));
      lowest = std::max(lowest, rowY(staff, index));
    }
    for (size_t i = 0; i < staves.size(); ++i) {
      if (!holds[i]) continue;
      const MapStaff& staff = staves[i];
      signs.kept[sign].push_back(staff);
      highest = std::min(highest, rowY(staff, staff.place->topIndex - TOP_LINE_BELOW_TOP_INDEX));
      lowest = std::max(lowest, rowY(staff, staff.place->topIndex - TOP_LINE_BELOW_TOP_INDEX - 2 * (LINES - 1)));
    }
    if (signs.kept[sign].empty()) continue;
    highest -= HEAD_HALF_HEIGHT;
    lowest += HEAD_HALF_HEIGHT;
    signs.drawn[sign] = true;
    signs.top[sign] = signs.height + MARGIN - highest;
    signs.height += lowest - highest + 1 + 2 * MARGIN;
  }
  return signs;
}

void drawStaffLines(Image& map, int32_t clef, const std::vector<MapStaff>& staves, int top) {
  const int left = noteMapHead(clef, lowestWritableIndex(clef)).x - LEDGER_HALF;
  const int right = noteMapHead(clef, highestWritableIndex(clef)).x + LEDGER_HALF + 1;
  for (const MapStaff& staff : staves)
    for (int32_t line = 0; line < LINES; ++line) {
      const int y = top + rowY(staff, staff.place->topIndex - TOP_LINE_BELOW_TOP_INDEX - 2 * line);
      fillRect(map, {left, y, right, y + 1}, NOTE_MAP_STAFF);
    }
}

void drawNote(Image& map, int32_t clef, const std::vector<MapStaff>& staves, int32_t index, int top, NoteStanding standing) {
  MapHead head = noteMapHead(clef, index);
  head.y += top;
  const MapStaff& staff = staffOf(staves, index);
  const int32_t topLine = staff.place->topIndex - TOP_LINE_BELOW_TOP_INDEX;
  const int32_t bottomLine = topLine - 2 * (LINES - 1);
  for (int32_t ledger = topLine + 2; ledger <= index; ledger += 2)
    fillRect(map, {head.x - LEDGER_HALF, top + rowY(staff, ledger), head.x + LEDGER_HALF + 1, top + rowY(staff, ledger) + 1},
             NOTE_MAP_STAFF);
  for (int32_t ledger = bottomLine - 2; ledger >= index; ledger -= 2)
    fillRect(map, {head.x - LEDGER_HALF, top + rowY(staff, ledger), head.x + LEDGER_HALF + 1, top + rowY(staff, ledger) + 1},
             NOTE_MAP_STAFF);
  drawHead(map, head, colourOf(standing), standing == NoteStanding::Unseen);
}

// The sign that heads a sign staff, at the left edge on each staff's middle line.
void drawStaffSign(Image& map, const std::vector<MapStaff>& staves, int sign, int top) {
  const Image& glyphs = platform::loadBitmap("IDB_ACCIDENTAL");
  for (const MapStaff& staff : staves) {
    const int middle = top + rowY(staff, staff.place->topIndex - TOP_LINE_BELOW_TOP_INDEX - 4);
    andBlock(map, 0, middle - SIGN_ANCHOR_ROW, SIGN_CELL_WIDTH[sign], SIGN_CELL_HEIGHT, glyphs, SIGN_CELL_X[sign], 0);
  }
}

}  // namespace

Image drawNoteMap(int32_t clef, const std::array<NoteStanding, SPELLED_NOTE_COUNT>& standings) {
  const std::vector<MapStaff> staves = mapStaves(clef);
  const SignStaves signs = signStaves(clef, staves, standings);
  Image map(NOTE_MAP_WIDTH, signs.height, rgb(255, 255, 255));
  const int32_t lowest = lowestWritableIndex(clef), highest = highestWritableIndex(clef);
  drawStaffLines(map, clef, staves, 0);
  for (int32_t index = lowest; index <= highest; ++index) {
    drawNote(map, clef, staves, index, 0, standings[WHITE_KEY_NOTES[size_t(index)]]);
    if (index % 7 == 0) drawOctaveName(map, mapHeight(staves), noteMapHead(clef, index).x, index);
  }
  for (int sign = 0; sign < 2; ++sign) {
    if (!signs.drawn[sign]) continue;
    drawStaffLines(map, clef, signs.kept[sign], signs.top[sign]);
    drawStaffSign(map, signs.kept[sign], sign, signs.top[sign]);
    for (size_t note = 0; note < standings.size(); ++note)
      if (onSignStaff(SpelledNote(note), sign, standings[note], clef))
        drawNote(map, clef, staves, whiteIndexOf(writtenOf(SpelledNote(note))), signs.top[sign], standings[note]);
  }
  return map;
}

MapHead spelledNoteMapHead(int32_t clef, const std::array<NoteStanding, SPELLED_NOTE_COUNT>& standings,
                           SpelledNote note) {
  MapHead head = noteMapHead(clef, whiteIndexOf(writtenOf(note)));
  const int32_t alteration = alterationOf(note);
  if (alteration != 0) head.y += signStaves(clef, mapStaves(clef), standings).top[alteration > 0 ? 0 : 1];
  return head;
}
