// The record's map of a clef's notes: every note its staves can write, drawn
// as a head on a small staff and coloured by how well the learner knows it,
// in the colours of the record's charts.
#pragma once

#include <array>
#include <cstdint>

#include "base/raster.h"
#include "base/spelled_note.h"

enum class NoteStanding : uint8_t {
  Unseen,    // never asked: a hollow head
  Missed,    // weak, or missed at its last answer
  Due,       // to be practised today
  Learning,  // in one of the first boxes of its schedule
  Known,     // comes back after four days or more
};

constexpr int NOTE_MAP_WIDTH = 300;
constexpr Pixel NOTE_MAP_STAFF = rgb(160, 160, 160);
constexpr Pixel NOTE_MAP_UNSEEN = rgb(160, 160, 160);
constexpr Pixel NOTE_MAP_MISSED = rgb(224, 0, 0);
constexpr Pixel NOTE_MAP_DUE = rgb(255, 140, 0);
constexpr Pixel NOTE_MAP_LEARNING = rgb(96, 160, 255);
constexpr Pixel NOTE_MAP_KNOWN = rgb(0, 0, 128);

// By note as spelled: the white keys' heads, then the notes written with a
// sharp and those written with a flat that were asked, each on a staff of
// their own headed by the sign. Without any, the map of the white keys alone.
Image drawNoteMap(int32_t clef, const std::array<NoteStanding, SPELLED_NOTE_COUNT>& standings);
// The centre of a white key's head on the map, for the tests.
struct MapHead {
  int x = 0, y = 0;
};
MapHead noteMapHead(int32_t clef, int32_t whiteIndex);
// The centre of a note's head, on a sign's staff when it has one, for the tests.
MapHead spelledNoteMapHead(int32_t clef, const std::array<NoteStanding, SPELLED_NOTE_COUNT>& standings,
                           SpelledNote note);
