// The MIDI file reader on any bytes, as a file of any kind is opened.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sequence/midi_file.h"
#include "tests/fuzz/staff_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::checkReading(readMidiFile(bytes, stavesOfClef));
  fuzz::checkReading(readStaffFile(bytes));
  return 0;
}
