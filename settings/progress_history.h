// The record of progress: one line for every finished hearing set and every
// finished game, appended to a file beside vk.ini and never rewritten.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/key_signature.h"
#include "base/pitch_tally.h"
#include "base/waited_notes.h"

enum class ProgressKind { Hearing, Game };

struct ProgressEntry {
  std::string when;  // ISO 8601, local time with its offset from UTC
  ProgressKind kind = ProgressKind::Hearing;
  int32_t level = 0;  // hearing level 1..6; 0 for a game
  int32_t score = 0;
  int32_t stage = 0;  // the game's stage reached, 1..3; 0 for a hearing set
  int32_t clef = 0;   // the Clef a game was played in
  // Each question's level, kept only when the roller changed it during the
  // set; `level` is then the lowest of them, so that no score is charted at
  // a level harder than every question it was earned at.
  std::vector<int32_t> levels;
  // Stopped before its end: a hearing set after `asked` questions, a game.
  bool stopped = false;
  int32_t asked = 0;
  // The set or game was played with more of the learner's weak notes.
  bool weakNotes = false;
  // The key signature the set or game was read in (fifths), written as
  // key= only when one was chosen.
  int32_t key = NO_KEY;
  // How each note (a SpelledNote) was answered, written as `notes` lines
  // after the entry's. Only the notes asked: the record's reader keeps none
  // of these.
  std::vector<std::pair<SpelledNote, PitchTally>> pitches;
  // Played with the aid that waits for the right key: the game, or the staff
  // practised note by note. Each note's time to the right key and its wrong
  // keys, in the order played; written as a `waited` line.
  bool waitedAid = false;
  bool staffPractice = false;
  std::vector<WaitedNote> waited;
  bool operator==(const ProgressEntry&) const = default;
};

constexpr const char* HISTORY_FILE_NAME = "vk_history.txt";

// "2026-12-20T14:05:09+09:00" for `moment` in the local time zone.
std::string localTimestamp(std::time_t moment);

// One line of the file, without its line end:
//   <when> hearing level=<1..6> score=<0..100>[ levels=<1..6>,...][ aid=weak]
//   <when> game score=<n> stage=<1..3>[ clef=bass|grand]
// (a game in the treble clef names no clef, as before clefs could be chosen)
// Later versions may add key=value fields; a reader skips those it does not
// know, and skips whole lines of kinds it does not know. A stopped exercise
// is written with the kind `stopped`, which readers before it skip:
//   <when> stopped what=hearing level=<1..6> score=<0..100> asked=<0..10>[ levels=...]
//   <when> stopped what=game score=<n> stage=<1..3>
// and a stopped game is written first as a game line, as it always was, so
// that those readers chart it as before; the stopped line after it marks it.
std::string formatProgressLine(const ProgressEntry& entry);
// and each note the set or game asked, in a line of its own that readers
// before it skip as a kind they do not know:
//   <when> notes <hearing|game> pitch=<0..127> asked=<n> right=<n>[ ms=<n>][ wrong=<pitch>:<n>,...][ clef=bass|grand]
//     [ key=<fifths>][ written=<white key>][ wrongwritten=<pitch>:<white key>:<n>,...]
// pitch= and wrong= count by sound; a note spelled otherwise than plainly
// (Gb4 rather than F#4, E#4 rather than F4) names the white key it is
// written on, and the wrong answers so spelled are named again with theirs,
// so that a reader before spelling reads every line as it always did.
// A set or game played with the weak-notes aid carries aid=weak.
// An entry played with the wait aid is written as a line of its own kind,
// which readers before it skip, with its summary and each note's time (ms)
// and wrong keys in order, before its notes lines (a game's only):
//   <when> waited what=game|staff notes=<n> first=<n> median=<ms> slowest=<ms>[ clef=bass|grand][ stopped=1]
//     times=<ms>,... wrongs=<n>,...
std::string formatWaitedLine(const ProgressEntry& entry);
// The lines an entry appends, each with its line end.
std::string progressLines(const ProgressEntry& entry);
bool parseProgressLine(std::string_view line, ProgressEntry& entry);

// Appends one line and flushes it to the disk before answering; false when
// the file cannot be written (nothing already in it is touched: a line the
// disk takes only in part is cut off again). Through a symbolic link only to
// a record: a file that exists and is empty, or whose last whole line reads.
bool appendProgress(const ProgressEntry& entry);
// Every readable line of the file's newest part (its last
// PROGRESS_READ_LIMIT bytes) in order; a missing file is an empty record.
std::vector<ProgressEntry> readProgress();
// The same with the stopped hearing sets too, which readProgress leaves out
// as the record always did (a stopped game it gives, marked, as before).
std::vector<ProgressEntry> readProgressWithStopped();
// Adds a line's entry to those read before it: a stopped game's line marks
// the game line just before it instead of adding one.
void addProgressEntry(std::vector<ProgressEntry>& entries, const ProgressEntry& entry);
constexpr size_t PROGRESS_READ_LIMIT = size_t(1) << 20;

// Every note's answers in the record's `notes` lines, summed over the
// hearing sets or the games, each spelling of a sound apart.
// Each clef apart (by Clef value), its notes read from other lines and spaces.
struct NoteRecord {
  std::array<PitchTallies, 3> hearing{};
  std::array<PitchTallies, 3> game{};
  // The same answers line by line, dated: what the schedule of each note and
  // the weak notes of late are read from.
  std::array<PitchHistory, 3> hearingHistory{};
  std::array<PitchHistory, 3> gameHistory{};
};
NoteRecord readNoteRecord();
// A notes line's note as it was spelled, and its answers.
bool parseNotesLine(std::string_view line, ProgressKind& kind, int32_t& clef, SpelledNote& note, PitchTally& tally);

// Seconds since 1970 (UTC) of an entry's timestamp.
int64_t progressSeconds(const std::string& when);
// The learner's day of a timestamp: days since 1970-01-01 of the local date
// it was written with, so that a day ends at the learner's midnight.
int64_t progressDay(std::string_view when);
// Today as progressDay counts it.
int64_t progressToday(std::time_t now);
// The entries in the order they were played, by their dates whatever the
// order of the lines (a clock put back leaves lines out of order); those
// dated after `now` are taken out and counted in `futureCount`.
std::vector<ProgressEntry> progressByDate(std::vector<ProgressEntry> entries, std::time_t now, int32_t& futureCount);

// The program's record of a hearing set, dated now, with each question's
// level (the one being asked included, when stopped), the questions
// answered and whether the learner stopped it.
void recordHearingSet(const std::vector<int32_t>& questionLevels, int32_t score, int32_t answered, bool stopped);
// The entry recordHearingSet writes, undated.
ProgressEntry hearingEntry(const std::vector<int32_t>& questionLevels, int32_t score, int32_t answered, bool stopped);
// A game's entry, undated.
ProgressEntry gameEntry(int32_t score, int32_t stage, int32_t clef);
// An entry with its notes' answers, dated now.
void recordEntry(ProgressEntry entry);
