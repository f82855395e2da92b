// The compressed MusicXML reader (the zip container, then the score) on any
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sequence/musicxml_file.h"
#include "tests/fuzz/staff_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::checkReading(readCompressedMusicXml(bytes, stavesOfClef));
  return 0;
}
