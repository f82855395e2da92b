#include "sequence/staff_file.h"

#include <algorithm>
#include <cmath>

#include "base/translation.h"
#include "base/key_notes.h"
#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "sequence/xml_document.h"
#include "sequence/zip_container.h"

namespace {

constexpr int QUARTER_UNITS = 16;
// Notes struck this close together (a 32nd note and less) are one chord, as
// a player's hand spreads it.
constexpr double CHORD_SPREAD = 1.5;
constexpr double EXACT = 1e-6;

// The tolerance absorbs floating-point error: 15.9999999 counts as 16, 15.99 does not.
bool isWhole(double value) { return std::fabs(value - std::round(value)) < EXACT; }

bool isStaffLength(double length) {
  return isWhole(length) && (std::lround(length) == unitsOf(NoteLength::Whole) ||
                             std::lround(length) == unitsOf(NoteLength::Half) ||
                             std::lround(length) == unitsOf(NoteLength::Quarter));
}

// Without a function the default ClefStaves serves for every clef.
ClefStaves stavesOf(StavesOfClef staves, int32_t clef) { return staves ? staves(clef) : ClefStaves{}; }

bool holds(const StaffRows& rows, uint8_t pitch) { return pitch >= rows.lowest && pitch <= rows.highest; }

// The staff a note is meant for: the one the file names, else the one its
// pitch takes on the grand staff.
size_t intendedStaff(const FileNote& n, const ClefStaves& s) {
  if (s.count < 2) return 0;
  return n.staffGiven ? std::min(size_t(n.staff), s.count - 1) : size_t(grandStaffFor(n.pitch));
}

// The staff a note goes on, or -1 when none of the staves holds it.
int staffFor(const FileNote& n, const ClefStaves& s) {
  if (s.count < 2) return holds(s.staves[0], n.pitch) ? 0 : -1;
  const size_t wanted = intendedStaff(n, s);
  if (holds(s.staves[wanted], n.pitch)) return int(wanted);
  for (size_t k = 0; k < s.count; ++k)
    if (holds(s.staves[k], n.pitch)) return int(k);
  return -1;
}

// A white key's name, as the range's message gives it.
std::string noteName(uint8_t pitch) {
  static const char* const NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // MIDI 60 gives 60 / 12 - 1 = 4, so C4.
  return NAMES[pitch % 12] + std::to_string(pitch / 12 - 1);
}

// Whether the notes can go on the staff exactly as the file gives them.
bool fitsAsWritten(const std::vector<FileNote>& notes, const ClefStaves& staves) {
  if (notes.size() > size_t(NOTE_CAPACITY)) return false;
  for (size_t i = 0; i < notes.size(); ++i) {
    const FileNote& n = notes[i];
    // A start needs only to be a whole unit, not a multiple of a quarter: 8 passes here, while the
    // quantising path would move it to 16.
    if (!isWhole(n.start) || n.start < 0 || !isStaffLength(n.length)) return false;
    if (n.start + n.length > STAFF_TIME_UNITS + EXACT || staffFor(n, staves) < 0) return false;
    // Two equal notes at one start fail the test, which sends the file to the path that merges
    // them.
    for (size_t j = 0; j < i; ++j)
      if (std::lround(notes[j].start) == std::lround(n.start) && notes[j].pitch == n.pitch &&
          notes[j].accidentals == n.accidentals)
        return false;
  }
  return true;
}

uint8_t nearestStaffLength(double length) {
  if (length <= 24) return uint8_t(NoteLength::Quarter);
  if (length <= 48) return uint8_t(NoteLength::Half);
  return uint8_t(NoteLength::Whole);
}

// The longest of the staff's lengths that fits between `start` and the end.
uint8_t fittedLength(uint8_t length, int start) {
  while (start + length > STAFF_TIME_UNITS && length > unitsOf(NoteLength::Quarter)) length = uint8_t(length / 2);
  return length;
}

std::string countText(size_t n) { return std::to_string(n); }

size_t total(const std::array<size_t, 2>& counts) { return counts[0] + counts[1]; }


}  // namespace

// A black key is written as the white key below with a sharp, so 61 becomes 60 raised, which
// soundingPitch turns back into 61. Clamping first keeps the result a MIDI note.
void spellSounding(int sounding, uint8_t& pitch, uint8_t& accidentals) {
  sounding = std::clamp(sounding, 0, 127);
  if (isBlackKey(sounding)) {
    pitch = uint8_t(sounding - 1);
    accidentals = SHARP_ACCIDENTAL;
  } else {
    pitch = uint8_t(sounding);
    accidentals = 0;
  }
}

StaffFileReading placeOnStaff(std::vector<FileNote> notes, int32_t clef, uint8_t program) {
  return placeOnStaff(std::move(notes), clef, program, nullptr);
}

// Picks the clef whose staves hold the most notes. Treble wins at once when it holds them all, as
// it does for an empty list; a later clef must hold strictly more, so ties stay with the earlier
// one.
int32_t clefHolding(const std::vector<FileNote>& notes, StavesOfClef staves) {
  int32_t best = TrebleClef;
  size_t bestHeld = 0;
  for (int32_t clef : {TrebleClef, BassClef, GrandStaff}) {
    const ClefStaves s = stavesOf(staves, clef);
    // The lambda takes each note by value, so clearing staffGiven leaves the caller's notes alone.
    const size_t held = size_t(std::count_if(notes.begin(), notes.end(), [&](FileNote n) {
      n.staffGiven = false;
      return staffFor(n, s) >= 0;
    }));
    if (clef == TrebleClef && held == notes.size()) return TrebleClef;
    if (held > bestHeld) {
      best = clef;
      bestHeld = held;
    }
  }
  return best;
}

StaffFileReading placeOnStaff(std::vector<FileNote> notes, int32_t clef, uint8_t program, StavesOfClef stavesOfClef) {
  const ClefStaves staves = stavesOf(stavesOfClef, clef);
  uint8_t lowest = staves.staves[0].lowest, highest = staves.staves[0].highest;
  for (size_t k = 1; k < staves.count; ++k) {
    lowest = std::min(lowest, staves.staves[k].lowest);
    highest = std::max(highest, staves.staves[k].highest);
  }
  const std::string range = filledIn(translated("%1から%2"), {noteName(lowest), noteName(highest)});
  StaffFileReading result;
  result.content.clef = clef;
  result.content.program = program;
  // In the order of their starts, keeping the file's order at one start, as
  // the staff's slots keep a chord's notes in the order they were written.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const FileNote& a, const FileNote& b) { return a.start < b.start - EXACT; });
  // A file without notes is an empty staff.
  result.ok = true;
  if (fitsAsWritten(notes, staves)) {
    for (const FileNote& n : notes)
      result.content.notes.push_back({uint16_t(std::lround(n.start)), uint8_t(std::lround(n.length)), n.pitch,
                                      n.accidentals, uint8_t(staffFor(n, staves))});
    return result;
  }

  bool quantised = false;
  // What was left out, counted by the staff the note belongs to.
  std::array<size_t, 2> outOfRows{}, chordNotes{}, pastEnd{}, offBeat{};
  // The notes that stay inside the staff, with the slot each rounds to.
  struct Candidate {
    const FileNote* note;
    size_t slot;
    int staff;
  };
  std::vector<Candidate> candidates;
  constexpr size_t SLOTS = size_t(STAFF_TIME_UNITS / QUARTER_UNITS);
  // For each slot and staff, the start nearest the beat among the notes that round to it.
  std::vector<double> nearest(SLOTS * 2, -1);
  for (const FileNote& n : notes) {
    // Past the staff's end a note is left out for that alone, whatever its pitch.
    const double slot = std::round(std::max(0.0, n.start) / QUARTER_UNITS);
    if (slot * QUARTER_UNITS >= STAFF_TIME_UNITS) {
      ++pastEnd[intendedStaff(n, staves)];
      continue;
    }
    const int staff = staffFor(n, staves);
    if (staff < 0) {
      ++outOfRows[intendedStaff(n, staves)];
      continue;
    }
    candidates.push_back({&n, size_t(slot), staff});
    double& best = nearest[size_t(slot) * 2 + size_t(staff)];
    const double beat = slot * QUARTER_UNITS;
    if (best < 0 || std::fabs(n.start - beat) < std::fabs(best - beat) - EXACT) best = n.start;
  }
  std::vector<NoteEvent>& placed = result.content.notes;
  // Which slot, note and accidentals are taken: two notes that quantising
  // brings together are one, found without looking through those placed.
  std::vector<bool> taken(SLOTS * 128 * 4, false);
  for (const Candidate& c : candidates) {
    const FileNote& n = *c.note;
    // Notes of a run that rounding puts on one beat would stand there as a
    // cluster: the beat keeps the note (or chord) struck nearest to it.
    if (std::fabs(n.start - nearest[c.slot * 2 + size_t(c.staff)]) > CHORD_SPREAD) {
      ++offBeat[size_t(c.staff)];
      quantised = true;
      continue;
    }
    const int start = int(c.slot) * QUARTER_UNITS;
    const uint8_t length = fittedLength(nearestStaffLength(n.length), start);
    if (std::fabs(start - n.start) > EXACT || std::fabs(length - n.length) > EXACT) quantised = true;
    const NoteEvent event{uint16_t(start), length, n.pitch, n.accidentals, uint8_t(c.staff)};
    const size_t place = (c.slot * 128 + (n.pitch & 0x7F)) * 4 + (n.accidentals & 3);
    if (!taken[place]) {
      taken[place] = true;
      placed.push_back(event);
    }
  }
  if (placed.size() > size_t(NOTE_CAPACITY)) {
    // More than the staff holds: each chord keeps its top note, a chord being
    // the notes struck together on one staff, so that each hand keeps its line.
    std::vector<NoteEvent> tops;
    for (const NoteEvent& e : placed) {
      auto same = std::find_if(tops.begin(), tops.end(),
                               [&](const NoteEvent& t) { return t.time == e.time && t.staff == e.staff; });
      if (same == tops.end()) {
        tops.push_back(e);
        continue;
      }
      ++chordNotes[e.staff == LowerStaff ? 1 : 0];
      if (soundingPitch(e) > soundingPitch(*same)) *same = e;
    }
    placed = std::move(tops);
  }
  if (result.content.notes.empty()) {
    result.ok = false;
    result.problem = filledIn(translated("五線に書ける音がありません（五線の音域は%1までです）。"), {range});
    return result;
  }
  if (quantised) result.changes.push_back(translated("音の長さと位置を全音符・２分音符・４分音符に合わせました。"));
  const bool twoStaves = staves.count >= 2;
  if (total(chordNotes) > 0)
    result.changes.push_back(
        twoStaves ? filledIn(translated("和音は一番上の音だけにしました（上の五線で%1音、下の五線で%2音を省きました）。"),
                             {countText(chordNotes[0]), countText(chordNotes[1])})
                  : filledIn(translated("和音は一番上の音だけにしました（%1音を省きました）。"), {countText(total(chordNotes))}));
  if (total(offBeat) > 0)
    result.changes.push_back(
        twoStaves ? filledIn(translated("４分音符の拍ごとに一番近い音だけを残しました（上の五線で%1音、下の五線で%2音を省きました）。"),
                             {countText(offBeat[0]), countText(offBeat[1])})
                  : filledIn(translated("４分音符の拍ごとに一番近い音だけを残しました（%1音を省きました）。"), {countText(total(offBeat))}));
  if (total(outOfRows) > 0)
    result.changes.push_back(
        twoStaves ? filledIn(translated("大譜表の音域（%1）の外の音を省きました（上の五線の音を%2個、下の五線の音を%3個）。"),
                             {range, countText(outOfRows[0]), countText(outOfRows[1])})
                  : filledIn(translated("五線の音域（%1）の外の音を%2個省きました。"), {range, countText(total(outOfRows))}));
  if (total(pastEnd) > 0)
    result.changes.push_back(
        twoStaves ? filledIn(translated("五線に入りきらない音を省きました（上の五線で%1個、下の五線で%2個）。"),
                             {countText(pastEnd[0]), countText(pastEnd[1])})
                  : filledIn(translated("五線に入りきらない音を%1個省きました。"), {countText(total(pastEnd))}));
  return result;
}

namespace {

constexpr int STAFF_BAR_UNITS = 64;  // the staff's bars are 4/4

bool hasPickup(const PieceMetre& metre) {
  return metre.pickupUnits > EXACT && metre.pickupUnits < STAFF_BAR_UNITS - EXACT &&
         metre.pickupUnits < metre.barUnits() - EXACT;
}

std::string numberText(double value) {
  if (isWhole(value)) return std::to_string(std::lround(value));
  std::string text = std::to_string(std::round(value * 100) / 100);
  while (text.back() == '0') text.pop_back();
  return text;
}

// The pickup's length as a musician counts it: in beats, or where it is no
// whole number of beats, in eighth or sixteenth notes.
std::string pickupText(const PieceMetre& metre) {
  const double beats = metre.pickupUnits * metre.beatType / 64.0;
  if (std::fabs(beats - 1) < EXACT) return translated("弱起の小節（１拍）は１小節目の終わりに置き、その前を休符にしました。");
  if (isWhole(beats))
    return filledIn(translated("弱起の小節（%1拍）は１小節目の終わりに置き、その前を休符にしました。"), {numberText(beats)});
  const double eighths = metre.pickupUnits / 8, sixteenths = metre.pickupUnits / 4;
  if (isWhole(eighths))
    return filledIn(translated("弱起の小節（８分音符%1つ分）は１小節目の終わりに置き、その前を休符にしました。"),
                    {numberText(eighths)});
  if (isWhole(sixteenths))
    return filledIn(translated("弱起の小節（１６分音符%1つ分）は１小節目の終わりに置き、その前を休符にしました。"),
                    {numberText(sixteenths)});
  return filledIn(translated("弱起の小節（%1拍）は１小節目の終わりに置き、その前を休符にしました。"), {numberText(beats)});
}

}  // namespace

bool isCountableMetre(double beats, double beatType) {
  if (!isWhole(beats) || beats < 1 || beats > 64) return false;
  for (int type = 1; type <= 64; type *= 2)
    if (std::fabs(beatType - type) < EXACT) return true;
  return false;
}

void placePickup(std::vector<FileNote>& notes, const PieceMetre& metre) {
  if (!hasPickup(metre)) return;
  const double shift = STAFF_BAR_UNITS - metre.pickupUnits;
  for (FileNote& n : notes) n.start += shift;
}

void tellMetre(StaffFileReading& reading, const PieceMetre& metre) {
  if (!reading.ok) return;
  std::vector<std::string> said;
  if (hasPickup(metre)) {
    said.push_back(pickupText(metre));
  }
  if (std::fabs(metre.barUnits() - STAFF_BAR_UNITS) > EXACT)
    said.push_back(filledIn(translated("%1拍子の曲を４分の４拍子の小節に書きました。"),
                            {std::to_string(metre.beats) + "/" + std::to_string(metre.beatType)}));
  reading.changes.insert(reading.changes.begin(), said.begin(), said.end());
}

StaffFileReading readStaffFile(const std::string& bytes) { return readStaffFile(bytes, nullptr); }

StaffFileReading readStaffFile(const std::string& bytes, StavesOfClef staves) {
  // Checked first, so that no reader has to work through an oversized file.
  if (bytes.size() > STAFF_FILE_READ_LIMIT) {
    StaffFileReading result;
    result.problem = translated("ファイルが大きすぎます。");
    return result;
  }
  if (looksLikeMidiFile(bytes)) return readMidiFile(bytes, staves);
  if (looksLikeZip(bytes)) return readCompressedMusicXml(bytes, staves);
  if (looksLikeXml(bytes)) return readMusicXml(bytes, staves);
  StaffFileReading result;
  result.problem = bytes.empty() ? translated("ファイルが空です。") : translated("MIDIファイルでもMusicXMLファイルでもありません。");
  return result;
}
