// The staff as the exchange files hold it, and how notes read from a file of
// any origin are put on it: the words the MIDI file and MusicXML readers and
// writers share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/clef.h"
#include "base/key_signature.h"
#include "sequence/note_sequence.h"

// The clef the notes are written under (a Clef): the files carry it so that a
// staff written under another clef opens under it.

struct StaffContent {
  std::vector<NoteEvent> notes;  // in the order of the staff's slots
  int32_t clef = TrebleClef;
  uint8_t program = 0;  // General MIDI program, counted from 0
  // The key signature's fifths, or NO_KEY: a file read gives the key it
  // names (C major's 0 included), a file written names a chosen key's
  // signature, and under none the key of C as always.
  int32_t key = NO_KEY;
};

// A note as an outside file gives it, before it is fitted to the staff:
// start and length in time units (64 a whole note), the note as written and
// the accidental bits it was written with.
struct FileNote {
  double start = 0;
  double length = 0;
  uint8_t pitch = 0;
  uint8_t accidentals = 0;
  // The staff a MusicXML file puts it on (a StaffOfNote), when it says.
  uint8_t staff = UpperStaff;
  bool staffGiven = false;
};

// The result of reading a file: either the staff's new content, with a line
// for each kind of change made to fit it, or why nothing could be read.
struct StaffFileReading {
  bool ok = false;
  std::string problem;               // when not ok: a sentence for the user
  std::vector<std::string> changes;  // when ok: what was changed or left out
  StaffContent content;
};

// The lowest and highest written notes the staff's rows hold (C3 and C6).
constexpr uint8_t LOWEST_STAFF_NOTE = 48;
constexpr uint8_t HIGHEST_STAFF_NOTE = 84;
// A sounding note written the way the keyboard writes it: a white key as it
// is, a black key as the white key below it raised a semitone.
void spellSounding(int sounding, uint8_t& pitch, uint8_t& accidentals);

// Puts notes read from a file on the staff (none: the empty staff). Notes that already fit (on the
// staff's lengths, inside its time and rows, no more than it holds) are taken
// as they are; otherwise they are quantised to whole, half and quarter notes
// on the quarter grid, what lies outside the rows or past the staff's end is
// left out, and chords keep their top note when there would be more notes
// than the staff holds. `changes`
// says, in the user's words, what was done.
StaffFileReading placeOnStaff(std::vector<FileNote> notes, int32_t clef, uint8_t program);

// The written notes one staff can hold, lowest and highest.
struct StaffRows {
  uint8_t lowest = LOWEST_STAFF_NOTE, highest = HIGHEST_STAFF_NOTE;
};
// The staves of a clef, top to bottom, with the notes each holds.
struct ClefStaves {
  size_t count = 1;
  std::array<StaffRows, 2> staves{};
};
// What the staff's picture writes in each clef, handed down by the object
// that knows the picture. Without it the readers keep to the treble staff.
using StavesOfClef = ClefStaves (*)(int32_t clef);

// As above, fitting the notes to the staves of `clef`: a note goes on the
// staff the file names when that staff holds it, else on the one that does;
// without a name, the grand staff puts middle C and above on its upper staff.
StaffFileReading placeOnStaff(std::vector<FileNote> notes, int32_t clef, uint8_t program, StavesOfClef staves);
// The clef whose staves hold the most of the notes: the treble clef when it
// holds them all, then the bass clef before the grand staff.
int32_t clefHolding(const std::vector<FileNote>& notes, StavesOfClef staves);

// How an outside piece counts its bars: the time signature of its first full
// bar and the length of a first bar shorter than that (a pickup, or
// anacrusis), both in time units; no pickup is 0.
struct PieceMetre {
  int beats = 4, beatType = 4;
  double pickupUnits = 0;
  double barUnits() const { return 64.0 * beats / beatType; }
};
// The metre of beats over a beat type counted as a power of two, as MIDI
// and MusicXML give them; false where the staff cannot count them.
bool isCountableMetre(double beats, double beatType);

// Moves the notes so that a pickup ends at the staff's first bar line, a
// rest filling the bar before it, and every later downbeat falls on a bar
// line of the staff. Nothing moves without a pickup, or where the pickup is
// as long as the staff's bar.
void placePickup(std::vector<FileNote>& notes, const PieceMetre& metre);
// Puts first among the reading's changes what the staff did with the
// piece's bars: where its pickup went, and a metre other than the staff's 4/4.
void tellMetre(StaffFileReading& reading, const PieceMetre& metre);

// The greatest number of bytes any reader takes from a file.
constexpr size_t STAFF_FILE_READ_LIMIT = size_t(16) << 20;

// Reads a file's bytes whichever format they hold (MIDI file, MusicXML,
// compressed MusicXML), told by their content.
StaffFileReading readStaffFile(const std::string& bytes);
// As above, opening a file in its own clef: a MusicXML file's first part
// names it, a MIDI file's notes choose it.
StaffFileReading readStaffFile(const std::string& bytes, StavesOfClef staves);
