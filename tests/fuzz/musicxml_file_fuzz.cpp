// The MusicXML reader on any bytes, in the treble clef and in the clef the
// file names: a staff the staff can hold, or a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sequence/musicxml_file.h"
#include "tests/fuzz/staff_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::checkReading(readMusicXml(bytes));
  fuzz::checkReading(readMusicXml(bytes, stavesOfClef));
  return 0;
}
