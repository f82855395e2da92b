/*
 * Turns a compiled gettext catalogue into a map of texts and looks up the interface's words in it.
 * useCatalogue parses a language's bytes through readCompiledCatalogue, stores the map and points
 * the shared current catalogue at it; the lookups read only that pointer, so switching language
 * changes their next answer.
 */
#include "base/translation.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t MAGIC = 0x950412de;
constexpr uint32_t MAGIC_SWAPPED = 0xde120495;
constexpr size_t HEADER_BYTES = 28;
constexpr char CONTEXT_SEPARATOR = '\4';

using Texts = std::map<std::string, std::string>;

// Every catalogue read so far, kept to the end: the texts handed out point
// into them.
std::map<std::string, std::unique_ptr<Texts>>& readCatalogues() {
  static std::map<std::string, std::unique_ptr<Texts>> catalogues;
  return catalogues;
}

// Null while the source texts are shown; otherwise it points into a map that readCatalogues owns.
const Texts* current = nullptr;
std::string currentLanguage;

// Holds only a reference, so the bytes must outlive the reader.
struct MoReader {
  const std::string& bytes;
  bool swapped = false;

  bool word(size_t at, uint32_t& value) const {
    // Subtracting after the first test keeps a huge offset from wrapping round.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    // Built byte by byte, so the result doesn't depend on the machine's own byte order.
    value = swapped ? b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3) : b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
    return true;
  }

  // The string of table entry `index`: its bytes up to the first NUL, which
  // leaves out a plural form's other texts.
  bool text(uint32_t table, uint32_t index, std::string& out) const {
    uint32_t length = 0, offset = 0;
    const size_t entry = size_t(table) + size_t(index) * 8;
    if (!word(entry, length) || !word(entry + 4, offset)) return false;
    // The extra byte is room for the closing NUL: length 5 at offset 100 needs 106 bytes.
    if (offset > bytes.size() || bytes.size() - offset < size_t(length) + 1) return false;
    const char* start = bytes.data() + offset;
    out.assign(start, strnlen(start, length));
    return true;
  }
};

}  // namespace

bool readCompiledCatalogue(const std::string& compiled, Texts& texts) {
  MoReader reader{compiled};
  uint32_t magic = 0, revision = 0, count = 0, sources = 0, translations = 0;
  if (!reader.word(0, magic)) return false;
  if (magic == MAGIC_SWAPPED) reader.swapped = true;
  else if (magic != MAGIC) return false;
  if (compiled.size() < HEADER_BYTES || !reader.word(4, revision) || !reader.word(8, count) ||
      !reader.word(12, sources) || !reader.word(16, translations))
    return false;
  // Major revisions 0 and 1 share the tables read here.
  if ((revision >> 16) > 1) return false;
  // Each text takes 8 bytes in both tables, so a count above a sixteenth of the size cannot be
  // true.
  if (count > compiled.size() / 16) return false;
  texts.clear();
  for (uint32_t i = 0; i < count; ++i) {
    std::string source, translation;
    if (!reader.text(sources, i, source) || !reader.text(translations, i, translation)) return false;
    // An untranslated entry is left out, so that its lookup falls back to the source text.
    if (!source.empty() && !translation.empty()) texts.emplace(std::move(source), std::move(translation));
  }
  return true;
}

const char* translated(const char* source) {
  if (!current || !source) return source;
  const auto found = current->find(source);
  return found == current->end() ? source : found->second.c_str();
}

const char* translatedIn(const char* context, const char* source) {
  if (!current || !source) return source;
  const auto found = current->find(std::string(context) + CONTEXT_SEPARATOR + source);
  return found == current->end() ? source : found->second.c_str();
}

std::string filledIn(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string text;
  text.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A percent sign at the very end sees NUL here and is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next == '%') {
      text += '%';
      ++i;
    } else if (pattern[i] == '%' && next >= '1' && next <= '9' && size_t(next - '1') < values.size()) {
      // With two values "%2" takes the second and "%3" stays as written; inserted values are not
      // scanned again.
      text += values.begin()[next - '1'];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

bool useCatalogue(const std::string& language, const std::string& compiled) {
  auto& catalogues = readCatalogues();
  auto found = catalogues.find(language);
  // For a language already read, `compiled` is ignored; a failed read is not stored, so a later
  // call tries again.
  if (found == catalogues.end()) {
    auto texts = std::make_unique<Texts>();
    if (!readCompiledCatalogue(compiled, *texts)) {
      useSourceTexts();
      return false;
    }
    found = catalogues.emplace(language, std::move(texts)).first;
  }
  current = found->second.get();
  currentLanguage = language;
  return true;
}

void useSourceTexts() {
  current = nullptr;
  currentLanguage.clear();
}

const std::string& catalogueLanguage() { return currentLanguage; }
