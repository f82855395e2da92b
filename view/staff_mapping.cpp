#include "view/staff_mapping.h"

#include <algorithm>
#include <array>

#include "base/key_notes.h"

namespace {

// The treble staff: C6 two ledger lines over the top line down to C3 under
// the fourth ledger line below; the bass staff on the same rows, E4 two
// ledger lines over to C2 two ledger lines under. On the grand staff each
// reaches the other across middle C: the treble staff down to B3, the bass
// staff up to C4, each on its own ledger line.
constexpr uint8_t B4 = 71, D3 = 50;
constexpr std::array<StaffPlace, 1> TREBLE = {{{UpperStaff, 28, 0, 7, 28, B4}}};
constexpr std::array<StaffPlace, 1> BASS = {{{UpperStaff, 16, 0, 0, 16, D3}}};
constexpr std::array<StaffPlace, 2> GRAND = {{
    {UpperStaff, 28, 0, 13, 28, B4},
    {LowerStaff, 16, GRAND_STAFF_LOWER_OFFSET, 0, 14, D3},
}};

int32_t whiteIndexAtOrAbove(uint8_t pitch) {
  size_t i = pitch >= 60 ? 14 : pitch >= 48 ? 7 : 0;
  while (i + 1 < WHITE_KEY_NOTES.size() && WHITE_KEY_NOTES[i] < pitch) ++i;
  return int32_t(i);
}

SnappedRow snapOnPlace(const ViewLayout& l, const StaffPlace& place, int y) {
  const int step = l.lineSpacing / 2;
  const int quarter = l.lineSpacing / 4;
  const int top = staffRowY(l, place, place.topIndex);
  const int highest = staffRowY(l, place, place.highestWritable);
  const int lowest = staffRowY(l, place, place.lowestWritable);
  int snapped = top + step * ((y - top + quarter) / step);
  if (snapped > lowest)
    snapped = lowest;
  else if (snapped < highest)
    snapped = highest;
  const int32_t index = place.topIndex - (snapped - top) / step;
  return {snapped, WHITE_KEY_NOTES[size_t(index)], place.staff};
}

}  // namespace

std::span<const StaffPlace> staffPlaces(int32_t clef) {
  switch (clef) {
    case BassClef: return BASS;
    case GrandStaff: return GRAND;
    default: return TREBLE;
  }
}

const StaffPlace& staffPlace(int32_t clef, uint8_t staff) {
  const std::span<const StaffPlace> places = staffPlaces(clef);
  return staff < places.size() ? places[staff] : places.front();
}

int lowerStaffOffset(int32_t clef) { return clef == GrandStaff ? GRAND_STAFF_LOWER_OFFSET : 0; }

int staffRowY(const ViewLayout& l, const StaffPlace& place, int32_t index) {
  return l.staffTop + l.lineSpacing + place.yOffset + ((place.topIndex - index) * l.lineSpacing) / 2;
}

int pitchRowY(const ViewLayout& l, int32_t clef, uint8_t pitch, uint8_t staff) {
  return staffRowY(l, staffPlace(clef, staff), whiteIndexAtOrAbove(pitch));
}

SnappedRow snapStaffRow(const ViewLayout& l, int32_t clef, int y) {
  const std::span<const StaffPlace> places = staffPlaces(clef);
  // Between two staves a row belongs to the staff whose nearest row is nearer.
  for (size_t i = 0; i + 1 < places.size(); ++i) {
    const int lowestHere = staffRowY(l, places[i], places[i].lowestWritable);
    const int highestNext = staffRowY(l, places[i + 1], places[i + 1].highestWritable);
    if (2 * y <= lowestHere + highestNext) return snapOnPlace(l, places[i], y);
  }
  return snapOnPlace(l, places.back(), y);
}

int32_t lowestWritableIndex(int32_t clef) { return staffPlaces(clef).back().lowestWritable; }

int32_t highestWritableIndex(int32_t clef) { return staffPlaces(clef).front().highestWritable; }

uint8_t lowestWritablePitch(int32_t clef) { return WHITE_KEY_NOTES[size_t(lowestWritableIndex(clef))]; }

uint8_t highestWritablePitch(int32_t clef) { return WHITE_KEY_NOTES[size_t(highestWritableIndex(clef))]; }

uint8_t staffForKey(int32_t clef, uint8_t note) {
  return clef == GrandStaff ? grandStaffFor(note) : uint8_t(UpperStaff);
}

bool stemUp(const StaffPlace& place, uint8_t pitch) { return pitch <= place.highestStemUpPitch; }

ClefStaves stavesOfClef(int32_t clef) {
  ClefStaves staves;
  const std::span<const StaffPlace> places = staffPlaces(clef);
  staves.count = std::min(places.size(), staves.staves.size());
  for (size_t k = 0; k < staves.count; ++k)
    staves.staves[k] = {WHITE_KEY_NOTES[size_t(places[k].lowestWritable)],
                        WHITE_KEY_NOTES[size_t(places[k].highestWritable)]};
  return staves;
}

namespace {

// The treble staff's steps of the sharps and of the flats, in their order.
constexpr int32_t TREBLE_SHARP_STEPS[7] = {8, 5, 9, 6, 3, 7, 4};
constexpr int32_t TREBLE_FLAT_STEPS[7] = {4, 7, 3, 6, 2, 5, 1};
constexpr int32_t BASS_STEPS_BELOW_TREBLE = 2;

}  // namespace

std::vector<KeySignatureSign> keySignatureSigns(int32_t fifths, bool bassStaff) {
  std::vector<KeySignatureSign> signs;
  const bool sharp = fifths > 0;
  const int32_t count = std::min(7, sharp ? fifths : -fifths);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t step = (sharp ? TREBLE_SHARP_STEPS : TREBLE_FLAT_STEPS)[k];
    signs.push_back({bassStaff ? step - BASS_STEPS_BELOW_TREBLE : step, sharp});
  }
  return signs;
}

int staffStepY(const ViewLayout& l, const StaffPlace& place, int32_t step) {
  const int bottomLine = l.staffTop + 7 * l.lineSpacing + place.yOffset;
  return bottomLine - step * (l.lineSpacing / 2);
}

bool readsBassClef(int32_t clef, const StaffPlace& place) {
  return clef == BassClef || (clef == GrandStaff && place.staff == LowerStaff);
}
