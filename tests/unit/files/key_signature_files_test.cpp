// Keys and accidentals in the exchange files: MusicXML's <key><fifths>,
// <alter> and <accidental> as the staff shows the signs, the MIDI file's
// key-signature meta event, spelling from it on reading, and both read back
// to the same pitches, spellings and key; what cannot be shown is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "sequence/staff_file.h"

namespace {

constexpr uint8_t S = SHARP_ACCIDENTAL, F = FLAT_ACCIDENTAL;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Melody {
  const char* name;
  int32_t key;
  std::vector<NoteEvent> notes;
  std::vector<std::string> accidentals;  // the <accidental> elements in order
};

const std::vector<Melody>& melodies() {
  static const std::vector<Melody> table = {
      // D major: F sharp and C sharp are the key's; a C natural and a G sharp are not.
      {"D major with an accidental", 2,
       {{0, unitsOf(NoteLength::Quarter), 62, 0}, {16, unitsOf(NoteLength::Quarter), 65, S}, {32, unitsOf(NoteLength::Quarter), 72, S}, {48, unitsOf(NoteLength::Quarter), 72, 0},
        {64, unitsOf(NoteLength::Quarter), 67, S}, {80, unitsOf(NoteLength::Quarter), 69, 0}, {96, unitsOf(NoteLength::Half), 74, 0}},
       {"natural", "sharp"}},
      // E flat major: E, A and B flat; an A natural, and the flat again in the next bar.
      {"E flat major", -3,
       {{0, unitsOf(NoteLength::Quarter), 63 + 1, F}, {16, unitsOf(NoteLength::Quarter), 67, 0}, {32, unitsOf(NoteLength::Quarter), 70 + 1, F}, {48, unitsOf(NoteLength::Quarter), 69, 0},
        {64, unitsOf(NoteLength::Half), 69, F}, {96, unitsOf(NoteLength::Half), 75 + 1, F}},
       {"natural"}},
      // Under no key: the signs as in C major, bar by bar.
      {"no key", NO_KEY,
       {{0, unitsOf(NoteLength::Quarter), 65, S}, {16, unitsOf(NoteLength::Quarter), 67, 0}, {32, unitsOf(NoteLength::Quarter), 65, 0}, {64, unitsOf(NoteLength::Quarter), 65, S}, {80, unitsOf(NoteLength::Quarter), 71, F}},
       {"sharp", "natural", "sharp", "flat"}},
  };
  return table;
}

std::vector<std::string> accidentalsIn(const std::string& xml) {
  std::vector<std::string> found;
  const std::string open = "<accidental>", close = "</accidental>";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t begin = at + open.size();
    found.push_back(xml.substr(begin, xml.find(close, begin) - begin));
  }
  return found;
}

TEST(KeySignatureFiles, MusicXmlKeepsTheKeyThePitchesAndTheSpellings) {
  for (const Melody& m : melodies()) {
    StaffContent content;
    content.notes = m.notes;
    content.key = m.key;
    const std::string xml = writeMusicXml(content);
    EXPECT_EQ(count(xml, "<fifths>" + std::to_string(fifthsOf(m.key)) + "</fifths>"), 1u) << m.name;
    EXPECT_EQ(accidentalsIn(xml), m.accidentals) << m.name;
    const StaffFileReading read = readMusicXml(xml);
    ASSERT_TRUE(read.ok) << m.name << ": " << read.problem;
    EXPECT_EQ(read.content.notes, m.notes) << m.name;
    EXPECT_EQ(read.content.key, fifthsOf(m.key)) << m.name << ": the file names its key, C major's too";
    EXPECT_TRUE(read.changes.empty()) << m.name;
  }
}

TEST(KeySignatureFiles, MidiFilesCarryAChosenKeyAndAreSpelledByIt) {
  for (const Melody& m : melodies()) {
    StaffContent content;
    content.notes = m.notes;
    content.key = m.key;
    const std::string midi = writeMidiFile(content);
    const std::string meta = std::string("\xFF\x59\x02", 3) + char(int8_t(fifthsOf(m.key))) + '\0';
    EXPECT_EQ(count(midi, meta), isKeyFifths(m.key) ? 1u : 0u) << m.name;
    const StaffFileReading read = readMidiFile(midi);
    ASSERT_TRUE(read.ok) << m.name;
    EXPECT_EQ(read.content.key, m.key) << m.name;
    // Without a key the file's sounds are spelled the keyboard's way: B flat comes back as A sharp.
    std::vector<NoteEvent> expected = m.notes;
    if (!isKeyFifths(m.key)) expected.back() = {80, unitsOf(NoteLength::Quarter), 69, S};
    EXPECT_EQ(read.content.notes, expected) << m.name;
  }
}

TEST(KeySignatureFiles, WithoutAKeyTheFilesAreAsBefore) {
  StaffContent content;
  content.notes = {{0, unitsOf(NoteLength::Whole), 60, 0}, {64, unitsOf(NoteLength::Half), 67, 0}};
  EXPECT_EQ(count(writeMusicXml(content), "<fifths>0</fifths>"), 1u);
  EXPECT_EQ(count(writeMusicXml(content), "<accidental>"), 0u);
  EXPECT_EQ(count(writeMidiFile(content), std::string("\xFF\x59", 2)), 0u);
  content.key = 0;
  EXPECT_EQ(count(writeMidiFile(content), std::string("\xFF\x59\x02\x00\x00", 5)), 1u) << "C major chosen is named";
}

TEST(KeySignatureFiles, ADoubleSharpIsWrittenAnotherWayAndSaidSo) {
  const std::string xml =
      "<score-partwise><part id=\"P1\"><measure><attributes><divisions>1</divisions><key><fifths>-2</fifths></key>"
      "</attributes><note><pitch><step>F</step><alter>2</alter><octave>4</octave></pitch><duration>1</duration></note>"
      "<note><pitch><step>B</step><alter>-1</alter><octave>4</octave></pitch><duration>1</duration></note>"
      "</measure></part></score-partwise>";
  const StaffFileReading read = readMusicXml(xml);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.content.key, -2);
  EXPECT_EQ(read.content.notes, (std::vector<NoteEvent>{{0, unitsOf(NoteLength::Quarter), 67, 0}, {16, unitsOf(NoteLength::Quarter), 71, F}}))
      << "F double sharp sounds G";
  ASSERT_EQ(read.changes.size(), 1u);
  EXPECT_NE(read.changes[0].find('1'), std::string::npos) << read.changes[0];
}

}  // namespace
