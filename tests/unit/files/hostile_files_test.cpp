// Damaged and hostile files: every reader ends, refuses with a reason or
// reads what it can, and never crashes, hangs or swells.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "sequence/xml_document.h"
#include "sequence/zip_container.h"

namespace {

StaffContent sampleStaff() {
  StaffContent content;
  content.notes = {{0, unitsOf(NoteLength::Whole), 60, 0}, {0, unitsOf(NoteLength::Quarter), 72, 0}, {64, unitsOf(NoteLength::Half), 62, SHARP_ACCIDENTAL}, {96, unitsOf(NoteLength::Whole), 64, 0}};
  return content;
}

// A reading is sound when it either succeeded with notes the staff can hold
// or failed with a reason.
void expectSound(const StaffFileReading& read) {
  if (!read.ok) {
    EXPECT_FALSE(read.problem.empty());
    return;
  }
  EXPECT_LE(read.content.notes.size(), size_t(NOTE_CAPACITY));
  for (const NoteEvent& n : read.content.notes) {
    EXPECT_LE(n.time + n.length, STAFF_TIME_UNITS);
    EXPECT_TRUE(n.length == unitsOf(NoteLength::Whole) || n.length == unitsOf(NoteLength::Half) || n.length == unitsOf(NoteLength::Quarter));
  }
}

std::string repeated(const std::string& piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// A fixed generator, so that a failure is found again on the next run.
uint32_t nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

const std::vector<std::pair<const char*, std::string>>& validFiles() {
  static const std::vector<std::pair<const char*, std::string>> files = {
      {"MIDI file", writeMidiFile(sampleStaff())},
      {"MusicXML", writeMusicXml(sampleStaff())},
      {"compressed MusicXML", writeCompressedMusicXml(sampleStaff())},
  };
  return files;
}

}  // namespace

TEST(HostileFiles, EveryCutOfAValidFileIsReadSoundly) {
  for (const auto& [name, bytes] : validFiles()) {
    SCOPED_TRACE(name);
    for (size_t length = 0; length < bytes.size(); ++length) expectSound(readStaffFile(bytes.substr(0, length)));
  }
}

TEST(HostileFiles, RandomDamageToValidFilesIsReadSoundly) {
  uint32_t state = 21;
  for (const auto& [name, bytes] : validFiles()) {
    SCOPED_TRACE(name);
    for (int trial = 0; trial < 3000; ++trial) {
      std::string damaged = bytes;
      const int changes = 1 + int(nextRandom(state) % 8);
      for (int k = 0; k < changes; ++k) damaged[nextRandom(state) % damaged.size()] = char(nextRandom(state));
      expectSound(readStaffFile(damaged));
    }
  }
}

TEST(HostileFiles, FilesBuiltToExhaustAReaderAreRefusedQuickly) {
  // A zip entry that unpacks to far more than any score.
  std::string bomb;
  ASSERT_TRUE(platform::deflateRaw(std::string(size_t(64) << 20, '<'), bomb));
  std::string lying = writeZip({{"score.xml", repeated("<a>", 10), false}});
  lying.replace(22, 4, "\xFF\xFF\xFF\x7F");  // the local header's size: 2 GiB
  const std::string zipHeader = writeZip({{"mimetype", "x", false}}).substr(0, 4);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "just some words\n"},
      {"a zip of an empty score", writeZip({{"score.xml", "", false}})},
      {"deeply nested elements", repeated("<a>", 200000)},
      {"entity expansion", "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                           "\"&lol;&lol;&lol;&lol;&lol;\">]><score-partwise>&lol2;</score-partwise>"},
      {"an unterminated comment", "<score-partwise><!-- " + repeated("x", 100000)},
      {"an unterminated attribute", "<score-partwise version=\"" + repeated("x", 100000)},
      {"a MIDI track claiming 4 GiB", std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\xFF\xFF\xFF\xFF", 22)},
      {"a MIDI header claiming 65535 tracks", std::string("MThd\0\0\0\x06\0\x01\xFF\xFF\x01\xE0", 14)},
      {"too large", std::string(STAFF_FILE_READ_LIMIT + 1, ' ')},
      {"a zip of no directory", zipHeader + std::string(100, '\0')},
      {"a zip entry claiming more than the file", lying},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto begin = std::chrono::steady_clock::now();
    const StaffFileReading read = readStaffFile(c.bytes);
    expectSound(read);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  }
  // The bomb, in a container whose directory tells the truth about it.
  std::string bombZip = writeZip({{"score.xml", std::string(size_t(64) << 20, '<'), true}});
  ASSERT_FALSE(bombZip.empty());
  const StaffFileReading read = readStaffFile(bombZip);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.problem, "ファイルが大きすぎます。");
  std::string unpacked;
  EXPECT_FALSE(platform::inflateRaw(bomb, size_t(1) << 20, unpacked));
  EXPECT_LE(unpacked.size(), size_t(1) << 20);
}

// Only the elements the reader looks at are kept, and only so many of them
// at once: a measure of too many notes is refused as too large (the file is
// sound, only more than the reader holds), one of as many stems costs
// nothing.
TEST(HostileFiles, ManyElementsAreRefusedOnlyWhenTheReaderKeepsThem) {
  const auto score = [](const char* element) {
    return "<score-partwise><part id=\"P1\"><measure>" + repeated(element, XML_ELEMENT_LIMIT + 10) +
           "</measure></part></score-partwise>";
  };
  const StaffFileReading notes = readStaffFile(score("<note/>"));
  EXPECT_FALSE(notes.ok);
  EXPECT_EQ(notes.problem, "ファイルが大きすぎます。");
  const StaffFileReading stems = readStaffFile(score("<stem/>"));
  EXPECT_TRUE(stems.ok) << stems.problem;
  EXPECT_TRUE(stems.content.notes.empty());
}

// A long score is read measure by measure: valid, it opens however many
// elements it holds in all (here more than the reader keeps at once), the
// staff filled from its start and the rest told as left out.
TEST(HostileFiles, ALongValidScoreOpensWithTheStaffFilledFromItsStart) {
  const char* const STEPS = "CDEF";
  std::string score =
      "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\">"
      "<measure><attributes><divisions>1</divisions></attributes>";
  const size_t measures = 30000;  // 120,000 quarter notes, 600,000 kept elements
  for (size_t m = 0; m < measures; ++m) {
    if (m > 0) score += "<measure>";
    for (int beat = 0; beat < 4; ++beat)
      score += std::string("<note><pitch><step>") + STEPS[beat] + "</step><octave>4</octave></pitch>"
               "<duration>1</duration><type>quarter</type></note>";
    score += "</measure>";
  }
  score += "</part></score-partwise>";
  ASSERT_LE(score.size(), STAFF_FILE_READ_LIMIT);
  const auto begin = std::chrono::steady_clock::now();
  const StaffFileReading read = readStaffFile(score);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  ASSERT_TRUE(read.ok) << read.problem;
  ASSERT_EQ(read.content.notes.size(), size_t(20));  // five bars of quarters
  const uint8_t C_MAJOR[] = {60, 62, 64, 65};
  for (size_t i = 0; i < read.content.notes.size(); ++i) EXPECT_EQ(read.content.notes[i].pitch, C_MAJOR[i % 4]) << i;
  EXPECT_FALSE(read.changes.empty());
}
