// The record's reader on any bytes, line by line as the file is read: what a
// line gives is within the ranges the record's chart and schedule rely on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/modes.h"
#include "settings/progress_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    ProgressEntry entry;
    if (parseProgressLine(line, entry)) {
      if (entry.kind == ProgressKind::Hearing && (entry.level < 1 || entry.level > OUTSIDE_KEY_LEVEL)) __builtin_trap();
      progressSeconds(entry.when);
    }
    ProgressKind kind{};
    int32_t clef = 0;
    SpelledNote note = 0;
    PitchTally tally;
    if (parseNotesLine(line, kind, clef, note, tally)) {
      if (!isSpelledNote(note) || tally.asked < 1 || tally.right > tally.asked || clef < 0) __builtin_trap();
      // Every note a line gives, asked or given instead, is one the tables
      // and the names know, spelled as it sounds.
      if (soundingOf(note) != writtenOf(note) + alterationOf(note)) __builtin_trap();
      for (const auto& [given, count] : tally.givenInstead)
        if (!isSpelledNote(given) || count < 1) __builtin_trap();
    }
    at = end + 1;
  }
  return 0;
}
