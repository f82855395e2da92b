// A compiled catalogue made in memory, laid out as gettext's msgfmt lays one
// out: the header, the tables of lengths and offsets, then the NUL-ended
// texts. The first text of `pairs` is usually the header entry ("").
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_catalogue {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline void putWord(std::string& bytes, size_t at, uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

inline std::string compiled(const Pairs& pairs, bool bigEndian = false) {
  const size_t n = pairs.size(), sources = 28, translations = sources + 8 * n;
  std::string bytes(translations + 8 * n, '\0');
  putWord(bytes, 0, 0x950412de, bigEndian);
  putWord(bytes, 8, uint32_t(n), bigEndian);
  putWord(bytes, 12, uint32_t(sources), bigEndian);
  putWord(bytes, 16, uint32_t(translations), bigEndian);
  auto addText = [&](size_t table, size_t i, const std::string& text) {
    putWord(bytes, table + 8 * i, uint32_t(text.size()), bigEndian);
    putWord(bytes, table + 8 * i + 4, uint32_t(bytes.size()), bigEndian);
    bytes += text;
    bytes += '\0';
  };
  for (size_t i = 0; i < n; ++i) addText(sources, i, pairs[i].first);
  for (size_t i = 0; i < n; ++i) addText(translations, i, pairs[i].second);
  return bytes;
}

}  // namespace test_catalogue
