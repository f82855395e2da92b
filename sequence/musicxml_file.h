// The staff as MusicXML 3.1 (partwise): one part, the clef in use, 4/4 with
// the staff's five bars, the notes as written (tied where they cross a bar
// line, in voices where they overlap); and the compressed form, a zip
// container that holds the score beside its META-INF/container.xml.
#pragma once

#include <string>

#include "sequence/staff_file.h"

std::string writeMusicXml(const StaffContent& content);
// The compressed form, the score deflated; empty when it cannot be made.
std::string writeCompressedMusicXml(const StaffContent& content);

// The first part with pitched notes put on the staff.
StaffFileReading readMusicXml(const std::string& bytes);
StaffFileReading readCompressedMusicXml(const std::string& bytes);
// In the clef of the first part with notes: two staves make the grand staff,
// an F clef the bass clef.
StaffFileReading readMusicXml(const std::string& bytes, StavesOfClef staves);
StaffFileReading readCompressedMusicXml(const std::string& bytes, StavesOfClef staves);
