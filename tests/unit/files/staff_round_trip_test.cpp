// The staff written as a MIDI file, as MusicXML and as compressed MusicXML
// and read back: every staff the program can write comes back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "sequence/zip_container.h"

namespace {

NoteEvent note(uint16_t time, uint8_t length, uint8_t pitch, uint8_t accidentals = 0) {
  return {time, length, pitch, accidentals};
}

// 64 notes, the staff's capacity: chords of three and four on every quarter.
std::vector<NoteEvent> fullStaff() {
  std::vector<NoteEvent> notes;
  constexpr uint8_t chord[] = {60, 64, 67, 72};
  for (int slot = 0; notes.size() < size_t(NOTE_CAPACITY); ++slot)
    for (int k = 0; k < (slot < 4 ? 4 : 3) && notes.size() < size_t(NOTE_CAPACITY); ++k)
      notes.push_back(note(uint16_t(slot * 16), unitsOf(NoteLength::Quarter), chord[k]));
  return notes;
}

struct Staff {
  const char* name;
  std::vector<NoteEvent> notes;
};

const std::vector<Staff>& staves() {
  static const std::vector<Staff> table = {
      {"empty", {}},
      {"one note", {note(0, unitsOf(NoteLength::Whole), 60)}},
      {"full staff", fullStaff()},
      {"every length", {note(0, unitsOf(NoteLength::Whole), 67), note(64, unitsOf(NoteLength::Half), 65), note(96, unitsOf(NoteLength::Quarter), 64), note(112, unitsOf(NoteLength::Quarter), 62)}},
      {"highest and lowest", {note(0, unitsOf(NoteLength::Half), HIGHEST_STAFF_NOTE), note(32, unitsOf(NoteLength::Half), LOWEST_STAFF_NOTE)}},
      // Recorded at a cursor, a whole note can start off its grid and cross a bar line.
      {"across bar lines", {note(16, unitsOf(NoteLength::Quarter), 60), note(32, unitsOf(NoteLength::Whole), 62), note(96, unitsOf(NoteLength::Whole), 64), note(288, unitsOf(NoteLength::Half), 65)}},
      // Notes that overlap without starting together, and chords of unlike lengths.
      {"overlapping", {note(0, unitsOf(NoteLength::Whole), 60), note(0, unitsOf(NoteLength::Quarter), 72), note(16, unitsOf(NoteLength::Half), 76), note(64, unitsOf(NoteLength::Half), 55),
                       note(64, unitsOf(NoteLength::Whole), 79), note(304, unitsOf(NoteLength::Quarter), 84)}},
      {"the last quarter", {note(304, unitsOf(NoteLength::Quarter), 71)}},
  };
  return table;
}

// The staff's content as a set: a chord's notes read back from MusicXML's
// voices may come in another order, which the staff does not show.
std::vector<NoteEvent> sorted(std::vector<NoteEvent> notes) {
  std::sort(notes.begin(), notes.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return std::tie(a.time, a.pitch, a.length, a.accidentals) < std::tie(b.time, b.pitch, b.length, b.accidentals);
  });
  return notes;
}

struct Format {
  const char* name;
  std::function<std::string(const StaffContent&)> write;
  bool keepsSlotOrder;
};

const std::vector<Format> FORMATS = {
    {"MIDI file", writeMidiFile, true},
    {"MusicXML", writeMusicXml, false},
    {"compressed MusicXML", writeCompressedMusicXml, false},
};

}  // namespace

TEST(StaffRoundTrip, EveryStaffComesBackAsItWasInEveryFormat) {
  for (const Format& format : FORMATS) {
    for (const Staff& staff : staves()) {
      SCOPED_TRACE(std::string(format.name) + ": " + staff.name);
      StaffContent content;
      content.notes = staff.notes;
      content.program = 11;
      const std::string bytes = format.write(content);
      ASSERT_FALSE(bytes.empty());
      const StaffFileReading read = readStaffFile(bytes);
      ASSERT_TRUE(read.ok) << read.problem;
      EXPECT_TRUE(read.changes.empty()) << read.changes.front();
      if (format.keepsSlotOrder)
        EXPECT_EQ(read.content.notes, staff.notes);
      else
        EXPECT_EQ(sorted(read.content.notes), sorted(staff.notes));
      if (!staff.notes.empty()) {
        EXPECT_EQ(read.content.program, 11);
      }
      EXPECT_EQ(read.content.clef, TrebleClef);
    }
  }
}

TEST(StaffRoundTrip, SharpsAndFlatsKeepTheirSpellingInMusicXmlAndTheirSoundInMidi) {
  StaffContent content;
  content.notes = {note(0, unitsOf(NoteLength::Quarter), 60, SHARP_ACCIDENTAL), note(16, unitsOf(NoteLength::Quarter), 64, FLAT_ACCIDENTAL)};
  const StaffFileReading xml = readStaffFile(writeMusicXml(content));
  ASSERT_TRUE(xml.ok);
  EXPECT_EQ(xml.content.notes, content.notes);
  // A MIDI file knows only the sounding key: E flat comes back as D sharp.
  const StaffFileReading midi = readStaffFile(writeMidiFile(content));
  ASSERT_TRUE(midi.ok);
  EXPECT_EQ(midi.content.notes,
            (std::vector<NoteEvent>{note(0, unitsOf(NoteLength::Quarter), 60, SHARP_ACCIDENTAL), note(16, unitsOf(NoteLength::Quarter), 62, SHARP_ACCIDENTAL)}));
}

TEST(StaffMidiFile, HoldsOneTrackAt480TicksWithThePlaybackTempoAndTheSound) {
  StaffContent content;
  content.notes = {note(16, unitsOf(NoteLength::Half), 67)};
  content.program = 16;
  const std::string bytes = writeMidiFile(content);
  const std::string header("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14);
  EXPECT_EQ(bytes.substr(0, 14), header);
  const std::string track = bytes.substr(22);
  // 512000 microseconds a quarter note: a time unit plays for 32 ms.
  EXPECT_EQ(track.substr(0, 7), std::string("\0\xFF\x51\x03\x07\xD0\x00", 7));
  EXPECT_NE(track.find(std::string("\0\xC0\x10", 3)), std::string::npos);
  // The note on at 480 ticks (a quarter), off 960 ticks (a half) later.
  EXPECT_NE(track.find(std::string("\x83\x60\x90\x43\x7F\x87\x40\x80\x43\x00", 10)), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\xFF\x2F\x00", 3));
}

TEST(StaffMusicXml, WritesTheClefTheBarsAndTiesANoteAcrossABarLine) {
  StaffContent content;
  content.notes = {note(32, unitsOf(NoteLength::Whole), 62)};
  const std::string xml = writeMusicXml(content);
  EXPECT_NE(xml.find("<score-partwise version=\"3.1\">"), std::string::npos);
  EXPECT_NE(xml.find("<sign>G</sign>\n          <line>2</line>"), std::string::npos);
  EXPECT_NE(xml.find("<beats>4</beats>\n          <beat-type>4</beat-type>"), std::string::npos);
  EXPECT_NE(xml.find("<measure number=\"5\">"), std::string::npos);
  EXPECT_EQ(xml.find("<measure number=\"6\">"), std::string::npos);
  // The whole note from the middle of bar 1 is two tied halves.
  const size_t start = xml.find("<tie type=\"start\"/>");
  const size_t stop = xml.find("<tie type=\"stop\"/>");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(stop, std::string::npos);
  EXPECT_LT(start, xml.find("<measure number=\"2\">"));
  EXPECT_GT(stop, xml.find("<measure number=\"2\">"));
}

TEST(StaffMusicXml, TheCompressedFormIsAZipWithTheMediaTypeFirstAndTheScoreDeflated) {
  StaffContent content;
  content.notes = {note(0, unitsOf(NoteLength::Whole), 60)};
  const std::string mxl = writeCompressedMusicXml(content);
  // The mimetype entry leads, stored, so that the file's type shows in its first bytes.
  EXPECT_EQ(mxl.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(mxl.substr(30, 8), "mimetype");
  EXPECT_EQ(mxl.substr(38, 34), "application/vnd.recordare.musicxml");
  std::string score, problem;
  ASSERT_TRUE(readMusicXmlFromZip(mxl, score, problem)) << problem;
  EXPECT_EQ(score, writeMusicXml(content));
  EXPECT_LT(mxl.size(), score.size());
}

TEST(StaffMusicXml, CrcIsTheZipChecksum) {
  EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32Of(""), 0u);
}

// The saved part is named after its sound, as a score names the instrument,
// and the tempo mark is the whole number of beats a minute a musician reads
// beside the exact tempo the staff plays at; what comes back from a saved
// file is saved to the same bytes.
TEST(StaffFileNames, ThePartIsNamedAfterItsSoundTheTempoIsMarkedWholeAndTheBytesComeBackExactly) {
  const struct {
    uint8_t program;
    const char* name;
  } sounds[] = {{0, "Piano"}, {11, "Vibraphone"}, {16, "Drawbar Organ"}, {127, "Gunshot"}};
  for (const auto& sound : sounds) {
    SCOPED_TRACE(sound.name);
    StaffContent content;
    content.notes = {note(0, unitsOf(NoteLength::Quarter), 60), note(16, unitsOf(NoteLength::Half), 64, FLAT_ACCIDENTAL), note(64, unitsOf(NoteLength::Whole), 67)};
    content.program = sound.program;
    const std::string xml = writeMusicXml(content);
    EXPECT_NE(xml.find(std::string("<part-name>") + sound.name + "</part-name>"), std::string::npos);
    EXPECT_NE(xml.find(std::string("<instrument-name>") + sound.name + "</instrument-name>"), std::string::npos);
    EXPECT_EQ(xml.find("Velanti</part-name>"), std::string::npos);
    EXPECT_NE(xml.find("<metronome>\n            <beat-unit>quarter</beat-unit>\n            <per-minute>117</per-minute>"),
              std::string::npos);
    EXPECT_NE(xml.find("<sound tempo=\"117.1875\"/>"), std::string::npos);
    const std::string midi = writeMidiFile(content);
    EXPECT_NE(midi.find(std::string("\xFF\x03", 2) + char(std::string(sound.name).size()) + sound.name), std::string::npos);
    for (const Format& format : FORMATS) {
      SCOPED_TRACE(format.name);
      const std::string bytes = format.write(content);
      const StaffFileReading read = readStaffFile(bytes);
      ASSERT_TRUE(read.ok) << read.problem;
      EXPECT_EQ(format.write(read.content), bytes);
    }
  }
}
