// The weak-notes map's staves of the signs: each holds only the staves its
// notes stand on, headed by its sign, and grows the map by no more rows than
// those staves and their notes take.
#include <gtest/gtest.h>

#include <array>

#include "base/clef.h"
#include "base/spelled_note.h"
#include "view/note_map.h"

namespace {

using Standings = std::array<NoteStanding, SPELLED_NOTE_COUNT>;

// Rows below `from` whose staff-coloured run crosses the map's middle: the
// staff lines (a ledger line is no wider than a head).
int staffLineRows(const Image& map, int from) {
  int rows = 0;
  for (int y = from; y < map.height; ++y) rows += map.at(NOTE_MAP_WIDTH / 2, y) == NOTE_MAP_STAFF;
  return rows;
}

bool inkAtLeftEdge(const Image& map, int from) {
  for (int y = from; y < map.height; ++y)
    for (int x = 0; x < 5; ++x)
      if (map.at(x, y) == Pixel(rgb(0, 0, 0))) return true;
  return false;
}

TEST(NoteMapSigns, EachSignsStavesHoldOnlyTheStavesItsNotesStandOn) {
  const int plainHeight = drawNoteMap(GrandStaff, {}).height;
  struct Case {
    const char* what;
    std::vector<SpelledNote> asked;
    int staffLines;  // below the white keys' map
  };
  const Case cases[] = {
      {"Gb4 alone: the flats' treble staff", {spelledNote(67, -1)}, 5},
      {"F#4 and F#2: both staves of the sharps", {66, 42}, 10},
      {"F#2 and Bb2: a bass staff of each sign", {42, spelledNote(47, -1)}, 10},
      {"all four: two staves of the sharps, two of the flats", {66, 42, spelledNote(67, -1), spelledNote(47, -1)}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Standings standings{};
    for (SpelledNote note : c.asked) standings[note] = NoteStanding::Missed;
    const Image map = drawNoteMap(GrandStaff, standings);
    EXPECT_EQ(staffLineRows(map, plainHeight), c.staffLines);
    EXPECT_TRUE(inkAtLeftEdge(map, plainHeight)) << "the sign that heads them";
    for (SpelledNote note : c.asked) {
      const MapHead head = spelledNoteMapHead(GrandStaff, standings, note);
      ASSERT_LT(head.y, map.height);
      EXPECT_GT(head.y, plainHeight);
      EXPECT_EQ(map.at(head.x, head.y), NOTE_MAP_MISSED) << int(note);
    }
  }
  // A note never asked stands on no staff of its sign.
  Standings unseen{};
  unseen[66] = NoteStanding::Unseen;
  EXPECT_EQ(drawNoteMap(GrandStaff, unseen).height, plainHeight);
}

TEST(NoteMapSigns, ASignsStaffGrowsTheMapByItsLinesAndItsNotesOnly) {
  Standings inside{}, above{};
  inside[66] = NoteStanding::Known;  // F#4, in the treble staff's first space
  above[spelledNote(84, 1)] = NoteStanding::Known;  // C#6, on ledger lines high above it
  const int plain = drawNoteMap(TrebleClef, {}).height;
  const int withInside = drawNoteMap(TrebleClef, inside).height, withAbove = drawNoteMap(TrebleClef, above).height;
  EXPECT_GT(withInside, plain);
  EXPECT_LT(withInside - plain, plain) << "the staff's five lines, not the whole range of the clef";
  EXPECT_GT(withAbove, withInside) << "room for the ledger lines up to C#6";
}

}  // namespace
