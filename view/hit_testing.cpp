// Pure mappings between view points and notes: the staff's snap grid, the
// head position of a written note, and the key under a keyboard point.
#include <array>

#include "base/key_notes.h"
#include "base/modes.h"
#include "view/main_view.h"

namespace {

constexpr int WHITE_KEYS_PER_OCTAVE = 7;
constexpr int SEMITONES_PER_OCTAVE = 12;
constexpr int LAST_CHROMATIC_INDEX = 60;

// Right-hand ends of the black-key row's zones, from the octave's start. They
// lie one pixel right of the black keys as drawn.
constexpr std::array<int, 12> BLACK_ROW_ZONE_ENDS = {14, 27, 34, 47, 60, 74, 87, 94, 107, 114, 127, 140};

// Record mode writes what it sounds, so only keys with a snap row answer:
// under no key the white keys; under a key every key, by the row its
// spelling stands on.
bool recordTakes(int32_t clef, uint8_t note, int32_t key) {
  if (isKeyFifths(key)) {
    const uint8_t written = spellInKey(note, key).pitch;
    return written >= lowestWritablePitch(clef) && written <= highestWritablePitch(clef);
  }
  return !isBlackKey(note) && note >= lowestWritablePitch(clef) && note <= highestWritablePitch(clef);
}

}  // namespace

StaffHit snapToStaff(const ViewLayout& l, NoteLength noteLength, int x, int y, int32_t clef) {
  StaffHit result;
  const SnappedRow row = snapStaffRow(l, clef, y);
  result.y = row.y;
  result.note.pitch = row.pitch;
  result.note.staff = row.staff;
  result.note.accidentals = 0;
  // The eraser works on the quarter grid.
  const int length = unitsOf(noteLength == NoteLength::Eraser ? NoteLength::Quarter : noteLength);
  result.note.length = uint8_t(length);
  if (length <= 0) return result;

  const int width = length * l.pixelsPerUnit;
  int slotX = l.timeOriginX;
  for (int i = 0; i < STAFF_TIME_UNITS / length; ++i, slotX += width) {
    if (x < slotX + width / 2) {
      result.hit = true;
      result.x = slotX;
      result.note.time = uint16_t(i * length);
      return result;
    }
  }
  return result;
}

Point notePosition(const ViewLayout& l, const NoteEvent& note, int32_t clef) {
  return {l.timeOriginX + note.time * l.pixelsPerUnit, pitchRowY(l, clef, note.pitch, note.staff)};
}

bool recordModeAnswers(uint8_t note, int32_t clef, int32_t key) { return recordTakes(clef, note, key); }

uint8_t hitKeyboard(const ViewLayout& l, Mode mode, int x, int y, int32_t clef, int32_t key) {
  const int octaveWidth = WHITE_KEYS_PER_OCTAVE * l.whiteKeyWidth;
  const int octave = (x - l.keyboardLeft) / octaveWidth;
  const int fromOctave = x - l.keyboardLeft - octave * octaveWidth;

  if (y > l.blackKeyBottom) {
    for (int p = 0; p < WHITE_KEYS_PER_OCTAVE; ++p) {
      if (fromOctave >= (p + 1) * l.whiteKeyWidth) continue;
      const int index = octave * WHITE_KEYS_PER_OCTAVE + p;
      if (index < 0 || index >= int(WHITE_KEY_NOTES.size())) return 0;
      if (mode == Mode::Record && !recordTakes(clef, WHITE_KEY_NOTES[size_t(index)], key)) return 0;
      return WHITE_KEY_NOTES[size_t(index)];
    }
    return 0;
  }

  for (int p = 0; p < SEMITONES_PER_OCTAVE; ++p) {
    if (fromOctave >= BLACK_ROW_ZONE_ENDS[size_t(p)]) continue;
    int index = octave * SEMITONES_PER_OCTAVE + p;
    // The last C has no black key beside it: its C sharp zone is still C7.
    if (index > LAST_CHROMATIC_INDEX) index = LAST_CHROMATIC_INDEX;
    if (index < 0) return 0;
    if (mode == Mode::Record && !recordTakes(clef, CHROMATIC_NOTES[size_t(index)], key)) return 0;
    return CHROMATIC_NOTES[size_t(index)];
  }
  return 0;
}
