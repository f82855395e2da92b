// Real scores as they are written: a pickup bar keeps its length and ends at
// the staff's first bar line, and a piano part's two staves (or two tracks
// or channels) fill both staves of the grand staff.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "view/staff_mapping.h"

namespace {

std::string be32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

const std::string END_OF_TRACK("\x00\xFF\x2F\x00", 4);

std::string midiFile(int format, const std::vector<std::string>& tracks) {
  std::string out = "MThd" + be32(6);
  out += {char(0), char(format), char(0), char(tracks.size()), char(480 >> 8), char(480 & 0xFF)};
  for (const std::string& t : tracks) out += "MTrk" + be32(uint32_t(t.size() + END_OF_TRACK.size())) + t + END_OF_TRACK;
  return out;
}

std::string variable(uint32_t v) {
  std::string out(1, char(v & 0x7F));
  while ((v >>= 7) != 0) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}

std::string timeSignature(uint32_t delta, int beats, int power) {
  return variable(delta) + bytes({0xFF, 0x58, 4, beats, power, 24, 8});
}

// Quarter notes one after another on `channel`, the first `firstDelta`
// ticks after the event before.
std::string quarters(const std::vector<int>& keys, int channel = 0, uint32_t firstDelta = 0) {
  std::string out;
  uint32_t delta = firstDelta;
  for (int key : keys) {
    out += variable(delta) + bytes({0x90 | channel, key, 90}) + variable(480) + bytes({0x80 | channel, key, 0});
    delta = 0;
  }
  return out;
}

std::string pitchXml(const char* step, int octave) {
  return std::string("<pitch><step>") + step + "</step><octave>" + std::to_string(octave) + "</octave></pitch>";
}

std::string xmlNote(const char* step, int octave, int quarters, const std::string& extra = "") {
  return "<note>" + pitchXml(step, octave) + "<duration>" + std::to_string(quarters) + "</duration>" + extra + "</note>";
}

std::string score(const std::string& measures) {
  return "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"/></part-list>"
         "<part id=\"P1\">" + measures + "</part></score-partwise>";
}

std::string attributes(int beats, int beatType, const std::string& more = "") {
  return "<attributes><divisions>1</divisions><time><beats>" + std::to_string(beats) + "</beats><beat-type>" +
         std::to_string(beatType) + "</beat-type></time>" + more + "</attributes>";
}

std::vector<uint16_t> startsOf(const StaffFileReading& read) {
  std::vector<uint16_t> starts;
  for (const NoteEvent& n : read.content.notes) starts.push_back(n.time);
  return starts;
}

bool mentions(const std::vector<std::string>& changes, const std::string& word) {
  return std::any_of(changes.begin(), changes.end(), [&](const std::string& c) { return c.find(word) != std::string::npos; });
}

size_t onStaff(const StaffFileReading& read, uint8_t staff) {
  return size_t(std::count_if(read.content.notes.begin(), read.content.notes.end(),
                              [&](const NoteEvent& n) { return n.staff == staff; }));
}

}  // namespace

// The pickup's notes keep their beats at the end of the first bar and the
// first full bar begins at the staff's second bar line; a first measure that
// is a whole bar, or one not marked as a pickup, stays where it is.
TEST(Pickups, APickupEndsAtTheFirstBarLineAndTheOpenMessageSaysSo) {
  const std::string bar2 = "<measure number=\"1\">" + xmlNote("G", 4, 4) + "</measure>";
  const auto measure0 = [](const char* implicit, const std::string& notes, int beats = 4) {
    return std::string("<measure number=\"0\"") + implicit + ">" + attributes(beats, 4) + notes + "</measure>";
  };
  const struct {
    const char* name;
    std::string file;
    std::vector<uint16_t> starts;
    const char* said;  // in the first line of the message; empty for none
    bool metreSaid;
  } cases[] = {
      {"MusicXML, a pickup of 1 beat", score(measure0(" implicit=\"yes\"", xmlNote("E", 4, 1)) + bar2), {48, 64},
       "弱起の小節（１拍）", false},
      {"MusicXML, 2 beats", score(measure0(" implicit=\"yes\"", xmlNote("E", 4, 1) + xmlNote("F", 4, 1)) + bar2),
       {32, 48, 64}, "弱起の小節（2拍）", false},
      {"MusicXML, 3 beats, the first a rest",
       score(measure0(" implicit=\"yes\"", "<note><rest/><duration>1</duration></note>" + xmlNote("E", 4, 2)) + bar2),
       {32, 64}, "弱起の小節（3拍）", false},
      {"MusicXML, 1 beat in 3/4", score(measure0(" implicit=\"yes\"", xmlNote("E", 4, 1), 3) + bar2), {48, 64},
       "弱起の小節（１拍）", true},
      {"MusicXML, three eighths",
       score(std::string("<measure number=\"0\" implicit=\"yes\"><attributes><divisions>2</divisions><time><beats>4</beats>"
                         "<beat-type>4</beat-type></time></attributes>") +
             "<note>" + pitchXml("E", 4) + "<duration>3</duration></note></measure>" +
             "<measure number=\"1\"><note>" + pitchXml("G", 4) + "<duration>8</duration></note></measure>"),
       {48, 64}, "弱起の小節（８分音符3つ分）", false},
      {"MusicXML, an implicit measure as long as a bar",
       score(measure0(" implicit=\"yes\"", xmlNote("E", 4, 4)) + bar2), {0, 64}, "", false},
      {"MusicXML, a short first measure not marked implicit", score(measure0("", xmlNote("E", 4, 1)) + bar2),
       {0, 16}, "", false},
      {"MIDI, 1 beat in 3/4, the time signatures among the notes",
       midiFile(0, {timeSignature(0, 1, 2) + quarters({64}) + timeSignature(0, 3, 2) + quarters({67, 67, 67})}),
       {48, 64, 80, 96}, "弱起の小節（１拍）", true},
      {"MIDI, 1 beat in 4/4, the tempo in a track of its own",
       midiFile(1, {timeSignature(0, 1, 2) + timeSignature(480, 4, 2), quarters({64, 67})}), {48, 64},
       "弱起の小節（１拍）", false},
      {"MIDI, 3 beats in 4/4", midiFile(1, {timeSignature(0, 3, 2) + timeSignature(1440, 4, 2), quarters({60, 62, 64, 67})}),
       {16, 32, 48, 64}, "弱起の小節（3拍）", false},
      {"MIDI, 4/4 throughout", midiFile(0, {timeSignature(0, 4, 2) + quarters({64, 67})}), {0, 16}, "", false},
      {"MIDI, a change of metre within the first bar is no pickup",
       midiFile(1, {timeSignature(0, 2, 2) + timeSignature(480, 4, 2), quarters({64, 67})}), {0, 16}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (StavesOfClef staves : {StavesOfClef(nullptr), StavesOfClef(stavesOfClef)}) {
      const StaffFileReading read = readStaffFile(c.file, staves);
      ASSERT_TRUE(read.ok) << read.problem;
      EXPECT_EQ(startsOf(read), c.starts);
      if (*c.said) {
        ASSERT_FALSE(read.changes.empty());
        EXPECT_NE(read.changes[0].find(c.said), std::string::npos) << read.changes[0];
      } else {
        EXPECT_FALSE(mentions(read.changes, "弱起"));
      }
      EXPECT_EQ(mentions(read.changes, "3/4拍子"), c.metreSaid);
    }
  }
}

// A piano part's two hands fill the two staves, even where they hold more
// notes than the staff: each hand's chords keep their top note, so that the
// lower staff is not emptied by the upper one's, and the message counts
// what each staff lost.
TEST(BothHands, APianoPartsTwoStavesFillTheGrandStaff) {
  // Twenty quarter-note chords of three notes in the right hand and twenty
  // single notes in the left: 80 notes, more than the staff's 64.
  std::string right, left;
  const char* const STEPS[] = {"C", "D", "E", "F", "G"};
  for (int q = 0; q < 20; ++q) {
    const char* step = STEPS[q % 5];
    right += xmlNote(step, 4, 1, "<staff>1</staff>") + xmlNote(step, 5, 1, "<chord/><staff>1</staff>") +
             xmlNote("C", 6, 1, "<chord/><staff>1</staff>");
    left += xmlNote(step, 3, 1, "<staff>2</staff>");
  }
  const std::string xml = score("<measure number=\"1\">" + attributes(4, 4, "<staves>2</staves>") + right +
                                "<backup><duration>20</duration></backup>" + left + "</measure>");

  std::string rightTrack, leftTrack, bothChannels;
  std::vector<int> rightKeys, leftKeys;
  for (int q = 0; q < 20; ++q) rightKeys.push_back(72 + (q % 3) * 2), leftKeys.push_back(57 - (q % 3) * 2);
  for (int q = 0; q < 20; ++q) {
    // Right-hand chords of two notes, struck with the left hand's note.
    const int r = rightKeys[size_t(q)], l = leftKeys[size_t(q)];
    rightTrack += bytes({0, 0x90, r, 90, 0, 0x90, r - 5, 90}) + variable(480) + bytes({0x80, r, 0, 0, 0x80, r - 5, 0});
    bothChannels += bytes({0, 0x90, r, 90, 0, 0x90, r - 5, 90, 0, 0x91, l, 90}) + variable(480) +
                    bytes({0x80, r, 0, 0, 0x80, r - 5, 0, 0, 0x81, l, 0});
  }
  // Octaves in the left hand's track: chords of two.
  for (int q = 0; q < 20; ++q)
    leftTrack += bytes({0, 0x90, leftKeys[size_t(q)], 90, 0, 0x90, leftKeys[size_t(q)] - 12, 90}) + variable(480) +
                 bytes({0x80, leftKeys[size_t(q)], 0, 0, 0x80, leftKeys[size_t(q)] - 12, 0});

  const struct {
    const char* name;
    std::string file;
    size_t upper, lower;
    const char* said;
  } cases[] = {
      {"MusicXML, two staves", xml, 20, 20, "和音は一番上の音だけにしました（上の五線で40音、下の五線で0音を省きました）"},
      {"MIDI, a track for each hand", midiFile(1, {rightTrack, leftTrack}), 20, 20,
       "和音は一番上の音だけにしました（上の五線で20音、下の五線で20音を省きました）"},
      {"MIDI, a track for each hand, the left first", midiFile(1, {leftTrack, rightTrack}), 20, 20,
       "和音は一番上の音だけにしました（上の五線で20音、下の五線で20音を省きました）"},
      {"MIDI, a channel for each hand, which fit as they are", midiFile(0, {bothChannels}), 40, 20, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StaffFileReading read = readStaffFile(c.file, stavesOfClef);
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.content.clef, GrandStaff);
    EXPECT_EQ(onStaff(read, UpperStaff), c.upper);
    EXPECT_EQ(onStaff(read, LowerStaff), c.lower);
    for (const NoteEvent& n : read.content.notes) EXPECT_EQ(n.staff == LowerStaff, n.pitch < 60) << int(n.pitch);
    if (*c.said) EXPECT_TRUE(mentions(read.changes, c.said)) << ::testing::PrintToString(read.changes);
  }
}

// Two tracks of another instrument (two violins) are not two hands: the
// first track alone is read, as before.
TEST(BothHands, TwoTracksOfAnotherInstrumentAreNotHands) {
  const std::string first = bytes({0, 0xC0, 40}) + quarters({76, 77});
  const std::string second = bytes({0, 0xC1, 40}) + quarters({48, 50}, 1);
  const StaffFileReading read = readStaffFile(midiFile(1, {first, second}), stavesOfClef);
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_EQ(read.content.clef, TrebleClef);
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 76, 0}, {16, unitsOf(NoteLength::Quarter), 77, 0}}));
}

// A run of sixteenths rounded to the quarter-note grid keeps, on each beat,
// the note struck nearest to it instead of a cluster of its neighbours; a
// chord whose notes a player spread by a few ticks stays a chord.
TEST(Rounding, EachBeatKeepsTheNoteNearestItAndSpreadChordsStayChords) {
  std::string run;
  const char* const STEPS[] = {"C", "D", "E", "F", "G", "A", "B"};
  for (int k = 0; k < 8; ++k) run += xmlNote(STEPS[k % 7], 4 + k / 7, 1, "<type>16th</type>");
  const StaffFileReading runRead = readStaffFile(
      "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"/></part-list>"
      "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>4</divisions></attributes>" + run +
          "</measure></part></score-partwise>",
      stavesOfClef);
  ASSERT_TRUE(runRead.ok) << runRead.problem;
  // C4 at 0; D rounds back to it; E F G A round to the second beat, where G
  // stands; B and C to the third, where C is nearest.
  EXPECT_EQ(runRead.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 60, 0}, {16, unitsOf(NoteLength::Quarter), 67, 0}, {32, unitsOf(NoteLength::Quarter), 72, 0}}));
  EXPECT_TRUE(mentions(runRead.changes, "一番近い音だけを残しました（5音"));

  // C E G struck 0, 10 and 20 ticks apart at 480 a quarter, then a quarter later.
  const std::string spread = bytes({0, 0x90, 60, 90, 10, 0x90, 64, 90, 10, 0x90, 67, 90}) + variable(460) +
                             bytes({0x80, 60, 0, 0, 0x80, 64, 0, 0, 0x80, 67, 0});
  const StaffFileReading chord = readStaffFile(midiFile(0, {spread}), stavesOfClef);
  ASSERT_TRUE(chord.ok) << chord.problem;
  EXPECT_EQ(chord.content.notes.size(), 3u);
  EXPECT_FALSE(mentions(chord.changes, "一番近い音"));
}
