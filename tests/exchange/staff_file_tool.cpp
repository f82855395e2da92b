// The exchange checks' helper: writes a fixed staff in the three formats,
// or reads a file as the program opens it and prints its notes, one a line
// ("time length pitch accidentals"), then the changes it reports. With a
// clef: the bass or grand staff's sample, or a file read in its own clef,
// printed with the clef first and each note's staff.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "view/staff_mapping.h"

namespace {

// Every length, a chord, a note across a bar line, a sharp, the highest and
// lowest notes the staff writes.
StaffContent sampleStaff() {
  StaffContent content;
  content.program = 11;
  content.notes = {
      {0, unitsOf(NoteLength::Whole), 60, 0},   {0, unitsOf(NoteLength::Whole), 64, 0},  {64, unitsOf(NoteLength::Half), 67, 0},     {96, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL},
      {112, unitsOf(NoteLength::Quarter), 84, 0}, {128, unitsOf(NoteLength::Whole), 48, 0}, {208, unitsOf(NoteLength::Quarter), 62, 0}, {224, unitsOf(NoteLength::Whole), 72, 0},
  };
  return content;
}

// The bass staff from C2 to E4 with a sharp; the grand staff from C2 to C6
// with middle C on either staff and a chord across both.
StaffContent clefSample(int32_t clef) {
  StaffContent content;
  content.program = 0;
  content.clef = clef;
  if (clef == BassClef)
    content.notes = {{0, unitsOf(NoteLength::Whole), 36, 0, 0}, {64, unitsOf(NoteLength::Half), 43, 0, 0}, {96, unitsOf(NoteLength::Quarter), 53, SHARP_ACCIDENTAL, 0},
                     {112, unitsOf(NoteLength::Quarter), 64, 0, 0}, {128, unitsOf(NoteLength::Whole), 48, 0, 0}, {224, unitsOf(NoteLength::Whole), 57, 0, 0}};
  else
    content.notes = {{0, unitsOf(NoteLength::Whole), 48, 0, LowerStaff}, {0, unitsOf(NoteLength::Whole), 64, 0, UpperStaff}, {64, unitsOf(NoteLength::Half), 60, 0, LowerStaff},
                     {96, unitsOf(NoteLength::Half), 60, 0, UpperStaff},  {128, unitsOf(NoteLength::Whole), 36, 0, LowerStaff}, {128, unitsOf(NoteLength::Whole), 84, 0, UpperStaff},
                     {192, unitsOf(NoteLength::Quarter), 59, 0, UpperStaff}, {208, unitsOf(NoteLength::Quarter), 62, 0, UpperStaff}, {224, unitsOf(NoteLength::Whole), 43, 0, LowerStaff}};
  return content;
}

bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

std::string bytesOf(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 3) {
    const std::string base = argv[2];
    const StaffContent staff = sampleStaff();
    return write(base + ".mid", writeMidiFile(staff)) && write(base + ".musicxml", writeMusicXml(staff)) &&
                   write(base + ".mxl", writeCompressedMusicXml(staff))
               ? 0
               : 1;
  }
  if (mode == "write-clef" && argc == 4) {
    const std::string clef = argv[2], base = argv[3];
    const StaffContent staff = clefSample(clef == "bass" ? BassClef : GrandStaff);
    return write(base + ".musicxml", writeMusicXml(staff)) && write(base + ".mxl", writeCompressedMusicXml(staff)) ? 0 : 1;
  }
  if (mode == "read-clef" && argc == 3) {
    const StaffFileReading read = readStaffFile(bytesOf(argv[2]), stavesOfClef);
    if (!read.ok) {
      std::printf("refused: %s\n", read.problem.c_str());
      return 1;
    }
    std::printf("clef %d\n", read.content.clef);
    for (const NoteEvent& n : read.content.notes)
      std::printf("%d %d %d %d %d\n", n.time, n.length, n.pitch, n.accidentals, n.staff);
    for (const std::string& c : read.changes) std::printf("changed: %s\n", c.c_str());
    return 0;
  }
  // An outside file opened as the program opens it (its clef and key), and
  // saved again in both formats, as the program saves the staff.
  if (mode == "convert" && argc == 4) {
    const StaffFileReading read = readStaffFile(bytesOf(argv[2]), stavesOfClef);
    if (!read.ok) {
      std::printf("refused: %s\n", read.problem.c_str());
      return 1;
    }
    StaffContent staff = read.content;
    std::printf("clef %d key %d\n", staff.clef, staff.key);
    for (const NoteEvent& n : staff.notes)
      std::printf("%d %d %d %d %d\n", n.time, n.length, n.pitch, n.accidentals, n.staff);
    for (const std::string& c : read.changes) std::printf("changed: %s\n", c.c_str());
    const std::string base = argv[3];
    return write(base + ".mid", writeMidiFile(staff)) && write(base + ".musicxml", writeMusicXml(staff)) ? 0 : 1;
  }
  if (mode == "read" && argc == 3) {
    const StaffFileReading read = readStaffFile(bytesOf(argv[2]));
    if (!read.ok) {
      std::printf("refused: %s\n", read.problem.c_str());
      return 1;
    }
    for (const NoteEvent& n : read.content.notes) std::printf("%d %d %d %d\n", n.time, n.length, n.pitch, n.accidentals);
    for (const std::string& c : read.changes) std::printf("changed: %s\n", c.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: %s write BASE | read FILE | write-clef bass|grand BASE | read-clef FILE | convert FILE BASE\n", argv[0]);
  return 2;
}
