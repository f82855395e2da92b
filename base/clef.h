// The staff the notes are read from: the treble clef (the program's first
// staff), the bass clef on the same five lines, or the grand staff that joins
// a treble and a bass staff for both hands. The view draws it, the exercises
// choose their notes by it, the settings file and the record of progress keep it.
#pragma once

#include <cstdint>

enum Clef : int32_t { TrebleClef = 0, BassClef = 1, GrandStaff = 2 };

constexpr bool isClef(int32_t value) { return value >= TrebleClef && value <= GrandStaff; }

// Which staff of the picture a note stands on: the only one, or on the grand
// staff the upper (treble) or the lower (bass) one. Middle C can stand on
// either staff of the grand staff, so a note keeps where it was written.
enum StaffOfNote : uint8_t { UpperStaff = 0, LowerStaff = 1 };

// Where the grand staff puts a note played on the keys: middle C and above
// on the treble staff, the notes below it on the bass staff.
constexpr uint8_t grandStaffFor(uint8_t note) { return note < 60 ? LowerStaff : UpperStaff; }

// The span of white keys (indexes into WHITE_KEY_NOTES, lowest first) that
// the exercises keep to when the learner narrows them; unset, each clef's
// own range holds.
struct NoteSpan {
  int32_t lowest = 0, highest = 0;
  // Under a key the game draws the span's black keys too, those outside
  // the key among them; chosen with the span.
  bool blackKeys = false;
  bool isSet() const { return highest > lowest; }
  bool operator==(const NoteSpan&) const = default;
};

// Bass-clef exercises sound an octave below the treble ones, which moves the
// treble staff's notes around middle C onto the middle of the bass staff.
constexpr int32_t BASS_SHIFT_SEMITONES = 12;
constexpr int32_t BASS_SHIFT_WHITE_KEYS = 7;
