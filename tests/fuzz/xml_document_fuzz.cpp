// The XML reader on any bytes: it ends, keeps within its bounds and either
// gives a document or says why not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sequence/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const XmlReading reading = parseXml(text);
  if (!reading.root && reading.problem.empty()) __builtin_trap();
  return 0;
}
