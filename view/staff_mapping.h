// The staves of each clef: which white keys sit on which rows, which of them
// the pointer can write, where their ledger lines fall and which way their
// stems go. One table for every user of the staff: drawing, snapping, the
// ghost note, Record mode's keys and the exercises' notes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/clef.h"
#include "sequence/staff_file.h"
#include "view/view_layout.h"

// One five-line staff of the picture.
struct StaffPlace {
  uint8_t staff;             // a StaffOfNote
  int32_t topIndex;          // the white key (index into WHITE_KEY_NOTES) on the highest snap row
  int yOffset;               // how far below the treble staff's rows this staff's rows lie
  int32_t lowestWritable;    // the white keys the pointer writes here, by index
  int32_t highestWritable;
  uint8_t highestStemUpPitch;  // the middle line's note; notes above it hang their stems
};

// How far the grand staff's bass staff lies below its treble staff: the
// treble staff's whole picture again, under it.
constexpr int GRAND_STAFF_LOWER_OFFSET = 80;

// The staves of a clef, top to bottom: one, or two for the grand staff.
std::span<const StaffPlace> staffPlaces(int32_t clef);
const StaffPlace& staffPlace(int32_t clef, uint8_t staff);
// The extra height the clef's staves need below the treble staff's area.
int lowerStaffOffset(int32_t clef);

// The row (head y) of white-key `index` on `place`.
int staffRowY(const ViewLayout& layout, const StaffPlace& place, int32_t index);
// The row of a pitch on a staff; a pitch between white keys takes the row of
// the white key above it, one below the keyboard the row of C2.
int pitchRowY(const ViewLayout& layout, int32_t clef, uint8_t pitch, uint8_t staff);

// The writable row nearest to a pointer row: its y, pitch and staff.
struct SnappedRow {
  int y = 0;
  uint8_t pitch = 0;
  uint8_t staff = UpperStaff;
};
SnappedRow snapStaffRow(const ViewLayout& layout, int32_t clef, int y);

// The lowest and highest white keys (indexes into WHITE_KEY_NOTES) and
// pitches the clef's staves can write.
int32_t lowestWritableIndex(int32_t clef);
int32_t highestWritableIndex(int32_t clef);
uint8_t lowestWritablePitch(int32_t clef);
uint8_t highestWritablePitch(int32_t clef);
// The staff a note written from a key goes on: on the grand staff middle C
// and above on the treble staff, the notes below it on the bass staff.
uint8_t staffForKey(int32_t clef, uint8_t note);
// Whether the note stands on the place's staff with its stem up.
bool stemUp(const StaffPlace& place, uint8_t pitch);
// The written notes each staff of a clef holds, as the pointer writes them:
// what the staff's files are fitted to when they are opened.
ClefStaves stavesOfClef(int32_t clef);

// The key signature's signs on one staff, in the order they are written
// (sharps F C G D A E B, flats B E A D G C F), each as its staff step: 0 the
// bottom line, 1 the space over it, 8 the top line. The bass staff's stand
// two steps lower than the treble staff's, in the octaves engravers use.
struct KeySignatureSign {
  int32_t step;
  bool sharp;
};
std::vector<KeySignatureSign> keySignatureSigns(int32_t fifths, bool bassStaff);
// The row of a staff step on a place.
int staffStepY(const ViewLayout& layout, const StaffPlace& place, int32_t step);
// Whether the place's staff reads the bass clef.
bool readsBassClef(int32_t clef, const StaffPlace& place);
