// The record of progress: one line for every finished hearing set and every
// finished game, appended to a file beside vk.ini and never rewritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

enum class ProgressKind { Hearing, Game };

struct ProgressEntry {
  std::string when;  // ISO 8601, local time with its offset from UTC
  ProgressKind kind = ProgressKind::Hearing;
  int32_t level = 0;  // hearing level 1..5; 0 for a game
  int32_t score = 0;
  int32_t stage = 0;  // the game's stage reached, 1..3; 0 for a hearing set
  int32_t clef = 0;   // the Clef a game was played in
  bool operator==(const ProgressEntry&) const = default;
};

constexpr const char* HISTORY_FILE_NAME = "vk_history.txt";

// "2026-12-20T14:05:09+09:00" for `moment` in the local time zone.
std::string localTimestamp(std::time_t moment);

// One line of the file, without its line end:
//   <when> hearing level=<1..5> score=<0..100>
//   <when> game score=<n> stage=<1..3>[ clef=bass|grand]
// (a game in the treble clef names no clef, as before clefs could be chosen)
// Later versions may add key=value fields; a reader skips those it does not
// know, and skips whole lines of kinds it does not know.
std::string formatProgressLine(const ProgressEntry& entry);
bool parseProgressLine(std::string_view line, ProgressEntry& entry);

// Appends one line and flushes it to the disk before answering; false when
// the file cannot be written (nothing already in it is touched: a line the
// disk takes only in part is cut off again). Through a symbolic link only to
// a record: a file that exists and is empty, or whose last whole line reads.
bool appendProgress(const ProgressEntry& entry);
// Every readable line of the file's newest part (its last
// PROGRESS_READ_LIMIT bytes) in order; a missing file is an empty record.
std::vector<ProgressEntry> readProgress();
constexpr size_t PROGRESS_READ_LIMIT = size_t(1) << 20;

// The program's records of a finished set and a finished game, dated now.
void recordHearingSet(int32_t level, int32_t score);
void recordGame(int32_t score, int32_t stage, int32_t clef = 0);
