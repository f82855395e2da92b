// vk.ini's reader on any bytes: the values it hands on are only those their
// setters are given, and it reads no byte past the file's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "settings/settings_file.h"

namespace {

int32_t number() { return 0; }
void setNumber(int32_t) {}
bool flag() { return false; }
void setFlag(bool) {}
std::string folder() { return {}; }
void setFolder(const std::string& f) {
  if (f.find('\r') != std::string::npos) __builtin_trap();
}
NoteSpan span() { return {}; }
void setSpan(const NoteSpan&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeptValues values{number, setNumber, number, setNumber, number, setNumber, flag, setFlag};
  values.fileFolder = folder;
  values.setFileFolder = setFolder;
  values.clef = number;
  values.setClef = setNumber;
  values.practiceSpan = span;
  values.setPracticeSpan = setSpan;
  values.language = number;
  values.setLanguage = setNumber;
  // A copy of exactly the file's size, so that a read past its end is seen.
  const std::unique_ptr<char[]> bytes(new char[size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  applySettings(bytes.get(), size, values);
  return 0;
}
