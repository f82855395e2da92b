// Files from elsewhere: their first melodic track or part is fitted to the
// staff, and what was changed or left out is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"

namespace {

std::string be32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string midiFile(int format, int division, const std::vector<std::string>& tracks) {
  std::string out = "MThd" + be32(6);
  out += {char(0), char(format), char(0), char(tracks.size()), char(division >> 8), char(division & 0xFF)};
  for (const std::string& t : tracks) out += "MTrk" + be32(uint32_t(t.size())) + t;
  return out;
}

const std::string END_OF_TRACK("\x00\xFF\x2F\x00", 4);

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

bool mentions(const std::vector<std::string>& changes, const char* word) {
  for (const std::string& c : changes)
    if (c.find(word) != std::string::npos) return true;
  return false;
}

std::string partwise(const std::string& measures, const std::string& divisions = "1") {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
         "\"http://www.musicxml.org/dtds/partwise.dtd\">\n<score-partwise version=\"3.1\"><part-list>"
         "<score-part id=\"P1\"><part-name>A</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
         "<attributes><divisions>" + divisions + "</divisions></attributes>" + measures + "</measure></part></score-partwise>";
}

std::string xmlNote(const char* step, int octave, int duration, const char* extra = "") {
  return std::string("<note>") + extra + "<pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
         "</octave></pitch><duration>" + std::to_string(duration) + "</duration></note>";
}

}  // namespace

// Format 1 with a tempo track first and the drums before the melody: the
// melody is read, at 96 ticks a quarter, with running status and note-ons
// of velocity 0 as releases.
TEST(OutsideMidiFile, TheFirstMelodicTrackIsReadPastTempoAndDrumTracks) {
  const std::string tempo = bytes({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}) + END_OF_TRACK;
  const std::string drums = bytes({0, 0x99, 36, 100, 96, 0x89, 36, 0}) + END_OF_TRACK;
  const std::string melody = bytes({0, 0xC1, 16, 0, 0x91, 60, 90, 96, 60, 0, 0, 62, 90, 0x81, 0x40, 62, 0}) + END_OF_TRACK;
  const StaffFileReading read = readStaffFile(midiFile(1, 96, {tempo, drums, melody}));
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 60, 0}, {16, unitsOf(NoteLength::Half), 62, 0}}));
  EXPECT_EQ(read.content.program, 16);
  EXPECT_TRUE(read.changes.empty());
}

TEST(OutsideMidiFile, NotesAreQuantisedChordsKeepTheTopAndWhatDoesNotFitIsLeftOutAndSaid) {
  // At 480 a quarter: an eighth note, a chord C-E-G, a note an octave above
  // the staff, and a note past its five bars.
  const std::string track = bytes({0, 0x90, 60, 90, 0x81, 0x70, 0x80, 60, 0,    // eighth at 0 -> quarter
                                   0x01, 0x90, 64, 90, 0, 67, 90, 0, 72, 90,    // chord at a quarter (+1 tick)
                                   0x83, 0x60, 64, 0, 0, 67, 0, 0, 72, 0,
                                   0, 96, 90, 0x83, 0x60, 96, 0,                // C7: above the staff
                                   0xC6, 0x28, 60, 90, 0x83, 0x60, 60, 0}) +   // after 20 quarters
                            END_OF_TRACK;
  const StaffFileReading read = readStaffFile(midiFile(0, 480, {track}));
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 60, 0}, {16, unitsOf(NoteLength::Quarter), 64, 0},
                                                        {16, unitsOf(NoteLength::Quarter), 67, 0}, {16, unitsOf(NoteLength::Quarter), 72, 0}}));
  EXPECT_TRUE(mentions(read.changes, "合わせました"));
  EXPECT_FALSE(mentions(read.changes, "和音"));
  EXPECT_TRUE(mentions(read.changes, "音域"));
  EXPECT_TRUE(mentions(read.changes, "入りきらない"));
}

// Four-note chords on all twenty quarters are more than the staff's 64
// notes: each keeps its top note, the melody.
TEST(OutsideMidiFile, ChordsKeepTheirTopNoteWhenTheStaffCannotHoldThemAll) {
  constexpr int TOPS[] = {60, 62, 64, 65, 67};
  std::string track;
  for (int slot = 0; slot < 20; ++slot) {
    const int top = TOPS[slot % 5];
    for (int k = 0; k < 4; ++k) track += bytes({0, 0x90, top - 12 + 4 * k, 90});
    // Released after 479 ticks, a hair short of a quarter.
    for (int k = 0; k < 4; ++k) track += (k == 0 ? bytes({0x83, 0x5F}) : bytes({0})) + bytes({0x80, top - 12 + 4 * k, 0});
    track += bytes({1, 0xB0, 7, 100});
  }
  const StaffFileReading read = readStaffFile(midiFile(0, 480, {track + END_OF_TRACK}));
  ASSERT_TRUE(read.ok) << read.problem;
  ASSERT_EQ(read.content.notes.size(), 20u);
  for (int slot = 0; slot < 20; ++slot)
    EXPECT_EQ(read.content.notes[size_t(slot)], (NoteEvent{uint16_t(slot * 16), unitsOf(NoteLength::Quarter), uint8_t(TOPS[slot % 5]), 0}));
  EXPECT_TRUE(mentions(read.changes, "和音"));
}

TEST(OutsideMidiFile, ABlackKeyIsWrittenAsTheWhiteKeyBelowRaised) {
  const std::string track = bytes({0, 0x90, 66, 90, 0x83, 0x60, 0x80, 66, 0}) + END_OF_TRACK;
  const StaffFileReading read = readStaffFile(midiFile(0, 480, {track}));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}}));
}

TEST(OutsideMidiFile, FilesThatCannotGoOnTheStaffAreRefusedWithAReason) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"SMPTE timing", midiFile(0, 0xE728, {bytes({0, 0x90, 60, 90, 10, 0x80, 60, 0}) + END_OF_TRACK})},
      {"only drums", midiFile(0, 480, {bytes({0, 0x99, 36, 90, 10, 0x89, 36, 0}) + END_OF_TRACK})},
      {"a data byte with no status", midiFile(0, 480, {bytes({0, 60, 90}) + END_OF_TRACK})},
      {"a track longer than the file", midiFile(0, 480, {}).replace(11, 1, "\x01") + "MTrk" + be32(1000) + END_OF_TRACK},
      {"a length of five bytes", midiFile(0, 480, {bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 90}) + END_OF_TRACK})},
      {"all notes above the staff", midiFile(0, 480, {bytes({0, 0x90, 100, 90, 10, 0x80, 100, 0}) + END_OF_TRACK})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StaffFileReading read = readStaffFile(c.file);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.problem.empty());
  }
}

TEST(OutsideMusicXml, ChordsBackupTiesAndDivisionsAreFollowed) {
  // Two divisions a quarter; a chord; a second voice after a backup; a
  // tied pair that is one half note; a grace note, which takes no time.
  const std::string measure = xmlNote("C", 4, 2) + xmlNote("E", 4, 2, "<chord/>") + xmlNote("G", 4, 2, "<chord/>") +
                              "<note><grace/><pitch><step>A</step><octave>4</octave></pitch></note>" +
                              xmlNote("D", 4, 2, "") + "<backup><duration>4</duration></backup>" +
                              "<forward><duration>4</duration></forward>" +
                              "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>2</duration><tie type=\"start\"/></note>"
                              "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>2</duration><tie type=\"stop\"/></note>";
  const StaffFileReading read = readStaffFile(partwise(measure, "2"));
  ASSERT_TRUE(read.ok) << read.problem;
  // Everything fits the staff as written, so the chord stays whole.
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 60, 0}, {0, unitsOf(NoteLength::Quarter), 64, 0}, {0, unitsOf(NoteLength::Quarter), 67, 0},
                                                        {16, unitsOf(NoteLength::Quarter), 62, 0}, {32, unitsOf(NoteLength::Half), 65, SHARP_ACCIDENTAL}}));
  EXPECT_TRUE(read.changes.empty());
}

TEST(OutsideMusicXml, DocumentsThatAreNoPartwiseScoreAreRefusedWithAReason) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"timewise", "<score-timewise version=\"3.1\"><part-list/></score-timewise>"},
      {"another document", "<html><body/></html>"},
      {"unclosed", partwise(xmlNote("C", 4, 1)).substr(0, 300)},
      {"mismatched end tag", "<score-partwise><part></score-partwise></part>"},
      {"two roots", "<score-partwise/><score-partwise/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StaffFileReading read = readStaffFile(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.problem.empty());
  }
}
