#include "settings/progress_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <algorithm>
#include <iterator>

#include "base/modes.h"
#include "settings/file_access.h"
#include "settings/settings_folder.h"

namespace {

constexpr std::string_view HEARING_WORD = "hearing";
constexpr std::string_view GAME_WORD = "game";
// The clef= field's words, by Clef value; the treble clef is never written.
constexpr std::string_view CLEF_WORDS[] = {"treble", "bass", "grand"};
constexpr std::string_view STOPPED_WORD = "stopped";
constexpr std::string_view NOTES_WORD = "notes";
constexpr int32_t QUESTIONS_IN_A_SET = 10;
constexpr int32_t HIGHEST_LEVEL = OUTSIDE_KEY_LEVEL;
constexpr int32_t HIGHEST_HEARING_SCORE = 100;
constexpr int32_t HIGHEST_STAGE = 3;
// Far longer than any line this program writes; anything longer is not ours.
constexpr size_t LONGEST_LINE = 1024;

// The length is checked before any character is read, so callers may ask about positions past the
// end and simply get false.
bool digitsAt(std::string_view text, size_t from, size_t count) {
  if (text.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// YYYY-MM-DDTHH:MM:SS followed by Z or +HH:MM / -HH:MM.
bool isTimestamp(std::string_view text) {
  // A 0 in the shape stands for any digit, and every other character must match exactly. Only the
  // form counts: a month of 13 has the right shape. The digit positions this settles are the ones
  // progressSeconds later reads without checking.
  constexpr std::string_view SHAPE = "0000-00-00T00:00:00";
  if (text.size() < SHAPE.size()) return false;
  for (size_t i = 0; i < SHAPE.size(); ++i)
    if (SHAPE[i] == '0' ? !digitsAt(text, i, 1) : text[i] != SHAPE[i]) return false;
  const std::string_view zone = text.substr(SHAPE.size());
  if (zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digitsAt(zone, 1, 2) && zone[3] == ':' &&
         digitsAt(zone, 4, 2);
}

// The whole text must be one number that fits 32 bits: "12" is taken, while "12x", "+12", " 12"
// and "" are refused. After "12x" the result is false but `value` already holds 12, so callers
// must not use it on failure.
bool readInt(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The pieces are views into `line`, not copies, so the text behind it must outlive the result.
// Runs of spaces give no empty words: "a  b" yields "a" and "b".
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  size_t at = 0;
  while (at < line.size()) {
    // When no space is left, find gives npos and the minimum turns that into the end of the line,
    // so the last word is taken and the loop ends.
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) result.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return result;
}

// The value of `key=` among the fields; the last one when it repeats.
bool fieldValue(const std::vector<std::string_view>& fields, std::string_view key, int32_t& value) {
  // Each repeat of the key overwrites `found`, so a malformed last one makes the field count as
  // missing even after a good one. The search starts at index 2 because the first two words are
  // the time and the kind; callers remove any extra leading word first.
  bool found = false;
  for (size_t i = 2; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    if (field.size() > key.size() && field.substr(0, key.size()) == key && field[key.size()] == '=')
      found = readInt(field.substr(key.size() + 1), value);
  }
  return found;
}

// The clef a line's clef= field names; the treble clef when it names none
// this program knows.
int32_t clefField(const std::vector<std::string_view>& fields) {
  // Starts at the treble clef's index, and an unknown word leaves the value as it was. The result
  // is therefore a valid index into CLEF_WORDS, here 0 to 2.
  int32_t clef = 0;
  for (size_t i = 2; i < fields.size(); ++i)
    for (int32_t c = 0; c < int32_t(std::size(CLEF_WORDS)); ++c)
      if (fields[i].substr(0, 5) == "clef=" && fields[i].substr(5) == CLEF_WORDS[c]) clef = c;
  return clef;
}

// "levels=1,1,2": each 1..6, at most one a question of a set.
bool levelsField(const std::vector<std::string_view>& fields, std::vector<int32_t>& levels) {
  constexpr std::string_view KEY = "levels=";
  for (size_t i = 2; i < fields.size(); ++i) {
    if (fields[i].substr(0, KEY.size()) != KEY) continue;
    std::string_view list = fields[i].substr(KEY.size());
    // Collected apart from `levels`, so that a list refused half-way leaves the caller's value
    // unchanged.
    std::vector<int32_t> read;
    while (true) {
      const size_t comma = list.find(',');
      int32_t level = 0;
      if (!readInt(list.substr(0, comma), level) || level < 1 || level > HIGHEST_LEVEL) return false;
      read.push_back(level);
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
    if (read.size() > size_t(QUESTIONS_IN_A_SET)) return false;
    levels = read;
  }
  return true;
}

std::string levelsText(const std::vector<int32_t>& levels) {
  std::string text;
  for (int32_t level : levels) text += (text.empty() ? "" : ",") + std::to_string(level);
  return text;
}

// Whether the file holds bytes and its last one does not end a line, as after
// a write cut short: the next line must not be glued onto it.
bool endsInsideALine(int fd) {
  struct stat info {};
  // An empty file has no last byte, and the offset st_size - 1 below would be negative.
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// Whether the open file a link leads to is a record: empty, or its last whole
// line one this reader takes. Its end is enough to tell: two of the longest
// lines, their line ends, and what may follow cut short.
bool holdsRecord(int fd) {
  constexpr size_t WINDOW = 3 * (LONGEST_LINE + 1);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (info.st_size == 0) return true;
  std::string tail = readNewest(fd, WINDOW);
  const size_t end = tail.rfind('\n');
  if (end == std::string::npos) return false;
  // Drops the last line end and whatever cut-short text follows it. From "a\nb\nhal" this leaves
  // "a\nb", and the next search then finds where "b" begins.
  tail.resize(end);
  const size_t start = tail.rfind('\n');
  // A line that began before the part read is longer than any this writes.
  if (start == std::string::npos && size_t(info.st_size) > WINDOW) return false;
  ProgressEntry entry;
  return parseProgressLine(std::string_view(tail).substr(start == std::string::npos ? 0 : start + 1), entry);
}

}  // namespace

std::string localTimestamp(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offsetMinutes = local.tm_gmtoff / 60;
  // The sign is printed separately, so hours and minutes must come from a positive number. An
  // offset of -210 minutes gives '-', 210 / 60 = 3 and 210 % 60 = 30, hence "-03:30".
  const long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char zone[24];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return std::string(text) + zone;
}

std::string formatProgressLine(const ProgressEntry& entry) {
  std::string line = entry.when;
  // A stopped exercise names its kind as a field, so that no search for the
  // finished ones' words finds it.
  const char* kindWord = entry.stopped ? " what=" : " ";
  if (entry.stopped) line += " " + std::string(STOPPED_WORD);
  if (entry.kind == ProgressKind::Hearing) {
    line += kindWord + std::string("hearing level=") + std::to_string(entry.level) + " score=" + std::to_string(entry.score);
    if (entry.stopped) line += " asked=" + std::to_string(entry.asked);
    if (!entry.levels.empty()) line += " levels=" + levelsText(entry.levels);
    if (entry.weakNotes) line += " aid=weak";
  } else {
    line += kindWord + std::string("game score=") + std::to_string(entry.score) + " stage=" + std::to_string(entry.stage);
    if (entry.clef > 0 && entry.clef < int32_t(std::size(CLEF_WORDS)))
      line += " clef=" + std::string(CLEF_WORDS[entry.clef]);
    if (entry.weakNotes) line += " aid=weak";
  }
  if (isKeyFifths(entry.key)) line += " key=" + std::to_string(entry.key);
  return line;
}

namespace {

// The wrong answers by their sound, as the record has always held them.
std::string wrongText(const std::map<SpelledNote, int32_t>& given) {
  std::map<uint8_t, int32_t> bySound;
  for (const auto& [note, count] : given) bySound[soundingOf(note)] += count;
  std::string text;
  for (const auto& [pitch, count] : bySound)
    text += (text.empty() ? "" : ",") + std::to_string(pitch) + ":" + std::to_string(count);
  return text;
}

// Which of them were written otherwise than plainly: sound, letter, count.
std::string respelledWrongText(const std::map<SpelledNote, int32_t>& given) {
  std::string text;
  for (const auto& [note, count] : given)
    if (!isPlainSpelling(note))
      text += (text.empty() ? "" : ",") + std::to_string(soundingOf(note)) + ":" + std::to_string(writtenOf(note)) + ":" +
              std::to_string(count);
  return text;
}

std::string notesLines(const ProgressEntry& entry) {
  std::string text;
  const std::string kind = entry.kind == ProgressKind::Hearing ? std::string(HEARING_WORD) : std::string(GAME_WORD);
  for (const auto& [note, t] : entry.pitches) {
    if (t.asked == 0) continue;
    text += entry.when + " " + std::string(NOTES_WORD) + " " + kind + " pitch=" + std::to_string(soundingOf(note)) +
            " asked=" + std::to_string(t.asked) + " right=" + std::to_string(t.right);
    if (entry.kind == ProgressKind::Game) text += " ms=" + std::to_string(t.rightMs);
    const std::string wrong = wrongText(t.givenInstead);
    if (!wrong.empty()) text += " wrong=" + wrong;
    if (entry.clef > 0 && entry.clef < int32_t(std::size(CLEF_WORDS)))
      text += " clef=" + std::string(CLEF_WORDS[entry.clef]);
    if (isKeyFifths(entry.key)) text += " key=" + std::to_string(entry.key);
    // A note spelled otherwise than plainly says its letter after every field
    // that readers before spelling counted it by: they count it by its sound.
    if (!isPlainSpelling(note)) text += " written=" + std::to_string(writtenOf(note));
    const std::string respelled = respelledWrongText(t.givenInstead);
    if (!respelled.empty()) text += " wrongwritten=" + respelled;
    text += "\n";
  }
  return text;
}

// Like levelsField, it accepts a line without the field, leaves `given` untouched then, and fails
// on any malformed item.
bool wrongField(const std::vector<std::string_view>& fields, std::map<uint8_t, int32_t>& given) {
  constexpr std::string_view KEY = "wrong=";
  for (size_t i = 2; i < fields.size(); ++i) {
    if (fields[i].substr(0, KEY.size()) != KEY) continue;
    std::string_view list = fields[i].substr(KEY.size());
    std::map<uint8_t, int32_t> read;
    while (true) {
      const size_t comma = list.find(',');
      const std::string_view item = list.substr(0, comma);
      const size_t colon = item.find(':');
      int32_t pitch = 0, count = 0;
      if (colon == std::string_view::npos || !readInt(item.substr(0, colon), pitch) ||
          !readInt(item.substr(colon + 1), count) || pitch < 0 || pitch > 127 || count < 1)
        return false;
      // Adds rather than assigns, so a pitch listed twice keeps both counts: "60:2,60:1" gives 3.
      read[uint8_t(pitch)] += count;
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
    given = read;
  }
  return true;
}

// The note a sounding pitch written on `written` is; false when that is no
// spelling of it.
bool spellingOf(int32_t pitch, int32_t written, SpelledNote& note) {
  if (written < 0 || written > 127) return false;
  note = spelledNote(written, pitch - written);
  return soundingOf(note) == pitch && writtenOf(note) == written;
}

// "wrongwritten=66:67:1,...": of the wrong answers counted by their sound,
// those written otherwise than plainly. Each moves out of its sound's count.
bool respelledWrongField(const std::vector<std::string_view>& fields, std::map<SpelledNote, int32_t>& given) {
  constexpr std::string_view KEY = "wrongwritten=";
  std::string_view list;
  bool found = false;
  for (size_t i = 2; i < fields.size(); ++i)
    if (fields[i].substr(0, KEY.size()) == KEY) {
      list = fields[i].substr(KEY.size());
      found = true;
    }
  if (!found) return true;
  std::map<SpelledNote, int32_t> read = given;
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const size_t first = item.find(':');
    const size_t second = first == std::string_view::npos ? first : item.find(':', first + 1);
    int32_t pitch = 0, written = 0, count = 0;
    SpelledNote note = 0;
    if (second == std::string_view::npos || !readInt(item.substr(0, first), pitch) ||
        !readInt(item.substr(first + 1, second - first - 1), written) || !readInt(item.substr(second + 1), count) ||
        pitch < 0 || pitch > 127 || count < 1 || !spellingOf(pitch, written, note) || isPlainSpelling(note))
      return false;
    const auto plain = read.find(plainNote(uint8_t(pitch)));
    if (plain == read.end() || plain->second < count) return false;
    if ((plain->second -= count) == 0) read.erase(plain);
    read[note] += count;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  given = read;
  return true;
}

}  // namespace

bool parseNotesLine(std::string_view line, ProgressKind& kind, int32_t& clef, SpelledNote& note, PitchTally& tally) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > LONGEST_LINE) return false;
  std::vector<std::string_view> fields = words(line);
  if (fields.size() < 3 || !isTimestamp(fields[0]) || fields[1] != NOTES_WORD) return false;
  if (fields[2] == HEARING_WORD) kind = ProgressKind::Hearing;
  else if (fields[2] == GAME_WORD) kind = ProgressKind::Game;
  else return false;
  // fieldValue reads from the third word on: drop the word `notes`.
  fields.erase(fields.begin() + 1);
  int32_t p = 0;
  PitchTally read;
  if (!fieldValue(fields, "pitch", p) || p < 0 || p > 127) return false;
  if (!fieldValue(fields, "asked", read.asked) || !fieldValue(fields, "right", read.right)) return false;
  if (read.asked < 1 || read.right < 0 || read.right > read.asked) return false;
  int32_t ms = 0;
  if (fieldValue(fields, "ms", ms)) {
    if (ms < 0) return false;
    read.rightMs = ms;
  }
  if (!wrongField(fields, read.givenInstead) || !respelledWrongField(fields, read.givenInstead)) return false;
  SpelledNote spelled = plainNote(uint8_t(p));
  if (int32_t written = 0; fieldValue(fields, "written", written) && !spellingOf(p, written, spelled)) return false;
  clef = clefField(fields);
  note = spelled;
  tally = read;
  return true;
}

std::string formatWaitedLine(const ProgressEntry& entry) {
  // Bounded so that the line stays far within what a reader takes.
  constexpr int32_t LONGEST_TIME_MS = 3600000, MOST_WRONG_KEYS = 99;
  constexpr size_t MOST_NOTES = 64;
  const WaitSummary summary = summarizeWaits(entry.waited);
  std::string line = entry.when + " waited what=" + (entry.staffPractice ? "staff" : "game");
  line += " notes=" + std::to_string(summary.notes) + " first=" + std::to_string(summary.rightFirstTime) +
          " median=" + std::to_string(summary.medianMs) + " slowest=" + std::to_string(summary.slowestMs);
  if (entry.clef > 0 && entry.clef < int32_t(std::size(CLEF_WORDS))) line += " clef=" + std::string(CLEF_WORDS[entry.clef]);
  if (entry.stopped) line += " stopped=1";
  std::string times, wrongs;
  for (size_t i = 0; i < entry.waited.size() && i < MOST_NOTES; ++i) {
    const char* comma = i == 0 ? "" : ",";
    times += comma + std::to_string(std::clamp(entry.waited[i].ms, 0, LONGEST_TIME_MS));
    wrongs += comma + std::to_string(std::clamp(entry.waited[i].wrongKeys, 0, MOST_WRONG_KEYS));
  }
  if (!times.empty()) line += " times=" + times + " wrongs=" + wrongs;
  return line;
}

std::string progressLines(const ProgressEntry& entry) {
  if (entry.waitedAid) return formatWaitedLine(entry) + "\n" + (entry.staffPractice ? "" : notesLines(entry));
  std::string text;
  if (entry.stopped && entry.kind == ProgressKind::Game) {
    ProgressEntry asBefore = entry;
    asBefore.stopped = false;
    text = formatProgressLine(asBefore) + "\n";
  }
  return text + formatProgressLine(entry) + "\n" + notesLines(entry);
}

bool parseProgressLine(std::string_view line, ProgressEntry& entry) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > LONGEST_LINE) return false;
  std::vector<std::string_view> fields = words(line);
  if (fields.size() < 2 || !isTimestamp(fields[0])) return false;
  ProgressEntry read;
  read.when = std::string(fields[0]);
  if (fields[1] == STOPPED_WORD) {
    constexpr std::string_view WHAT = "what=";
    if (fields.size() < 3 || fields[2].substr(0, WHAT.size()) != WHAT) return false;
    read.stopped = true;
    fields.erase(fields.begin() + 1);
    fields[1].remove_prefix(WHAT.size());
  }
  if (fields[1] == HEARING_WORD) {
    read.kind = ProgressKind::Hearing;
    if (!fieldValue(fields, "level", read.level) || !fieldValue(fields, "score", read.score)) return false;
    if (read.level < 1 || read.level > HIGHEST_LEVEL) return false;
    if (read.score < 0 || read.score > HIGHEST_HEARING_SCORE) return false;
    if (!levelsField(fields, read.levels)) return false;
    if (read.stopped && (!fieldValue(fields, "asked", read.asked) || read.asked < 0 || read.asked > QUESTIONS_IN_A_SET))
      return false;
    for (size_t i = 2; i < fields.size(); ++i) read.weakNotes = read.weakNotes || fields[i] == "aid=weak";
  } else if (fields[1] == GAME_WORD) {
    read.kind = ProgressKind::Game;
    if (!fieldValue(fields, "score", read.score) || !fieldValue(fields, "stage", read.stage)) return false;
    if (read.score < 0 || read.stage < 1 || read.stage > HIGHEST_STAGE) return false;
    read.clef = clefField(fields);
    for (size_t i = 2; i < fields.size(); ++i) read.weakNotes = read.weakNotes || fields[i] == "aid=weak";
  } else {
    return false;
  }
  // A key this program does not know reads as none.
  if (int32_t key = NO_KEY; fieldValue(fields, "key", key) && isKeyFifths(key)) read.key = key;
  entry = read;
  return true;
}

bool appendProgress(const ProgressEntry& entry) {
  const std::string path = settingsPath(HISTORY_FILE_NAME);
  // A link is followed only to a record that exists: never made anew where it
  // points, never added to another file of the user's.
  const bool throughLink = isSymbolicLink(path);
  // A FIFO or a device under the name must never hold the program up.
  const int fd = openRegularFileForAppending(path, !throughLink);
  if (fd < 0) return false;
  struct stat before {};
  // The size is taken before anything is written, because it is the length the file is cut back to
  // when the append fails.
  if (::fstat(fd, &before) != 0 || (throughLink && !holdsRecord(fd))) {
    ::close(fd);
    return false;
  }
  const bool isNew = before.st_size == 0;
  // A separate line end closes an unfinished last line, so that only that fragment is lost to the
  // parser and not the new entry too. It is counted in the text that a failed write takes back.
  std::string text = endsInsideALine(fd) ? "\n" : "";
  text += progressLines(entry);
  // The text counts as written only once fsync has succeeded as well, since a full disk or an I/O
  // error may show up only there.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // Whatever of the line the disk took goes again: half a line is no record.
  if (!written && ::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
  const bool closed = ::close(fd) == 0;
  // A file just made is only safe once its folder has recorded its name.
  if (written && isNew) syncFolder(path);
  return closed && written;
}

// Entries must arrive in file order, since only the last one is compared. When the plain game line
// is not there, for instance because it fell before the part that was read, the stopped entry is
// added on its own.
void addProgressEntry(std::vector<ProgressEntry>& entries, const ProgressEntry& entry) {
  // A stopped game's line marks the game line written just before it.
  if (entry.stopped && entry.kind == ProgressKind::Game && !entries.empty()) {
    ProgressEntry& last = entries.back();
    if (!last.stopped && last.kind == ProgressKind::Game && last.when == entry.when && last.score == entry.score &&
        last.stage == entry.stage) {
      last.stopped = true;
      return;
    }
  }
  entries.push_back(entry);
}

std::vector<ProgressEntry> readProgress() {
  std::vector<ProgressEntry> entries = readProgressWithStopped();
  // Only stopped hearing sets are left out; stopped games stay, still marked as stopped.
  std::erase_if(entries, [](const ProgressEntry& e) { return e.stopped && e.kind == ProgressKind::Hearing; });
  return entries;
}

std::vector<ProgressEntry> readProgressWithStopped() {
  std::vector<ProgressEntry> entries;
  const int fd = openRegularFileForReading(settingsPath(HISTORY_FILE_NAME));
  if (fd < 0) return entries;
  struct stat info {};
  // Remembers whether readNewest will leave out the beginning, in which case the text may start in
  // the middle of a line.
  const bool cut = ::fstat(fd, &info) == 0 && size_t(info.st_size) > PROGRESS_READ_LIMIT;
  // However long the record has grown, the dialog reads only its newest part.
  const std::string text = readNewest(fd, PROGRESS_READ_LIMIT);
  ::close(fd);
  ProgressEntry entry;
  // The first line of a part cut from a longer file may be the end of one.
  size_t at = cut ? std::min(text.find('\n'), text.size()) + 1 : 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (parseProgressLine(std::string_view(text).substr(at, end - at), entry)) addProgressEntry(entries, entry);
    at = end + 1;
  }
  return entries;
}

NoteRecord readNoteRecord() {
  NoteRecord record;
  const int fd = openRegularFileForReading(settingsPath(HISTORY_FILE_NAME));
  if (fd < 0) return record;
  struct stat info {};
  const bool cut = ::fstat(fd, &info) == 0 && size_t(info.st_size) > PROGRESS_READ_LIMIT;
  const std::string text = readNewest(fd, PROGRESS_READ_LIMIT);
  ::close(fd);
  size_t at = cut ? std::min(text.find('\n'), text.size()) + 1 : 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    ProgressKind kind{};
    int32_t clef = 0;
    SpelledNote note = 0;
    PitchTally tally;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    if (parseNotesLine(line, kind, clef, note, tally)) {
      const bool hearing = kind == ProgressKind::Hearing;
      (hearing ? record.hearingHistory : record.gameHistory)[size_t(clef)][note].push_back({progressDay(line), tally});
      PitchTally& sum = (hearing ? record.hearing : record.game)[size_t(clef)][note];
      sum.asked += tally.asked;
      sum.right += tally.right;
      sum.rightMs += tally.rightMs;
      for (const auto& [given, count] : tally.givenInstead) sum.givenInstead[given] += count;
    }
    at = end + 1;
  }
  return record;
}

namespace {

// Checks neither length nor characters; the caller must have passed the text through isTimestamp
// first.
int32_t digitsValue(const std::string& text, size_t from, size_t count) {
  int32_t value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Counts years from March, so that a leap day falls at the very end of a year. January and
  // February therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years too, where plain division would round towards zero: year -1
  // gives (-1 - 399) / 400 = -1, which leaves year 399 of that era.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months run from March = 0, and (153 * m + 2) / 5 is the number of days before month m: 0 for
  // March, 31 for April, 61 for May.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 1970-01-01 the year becomes 1969, era 4, day 135080 of the era: 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

// Seconds since 1970 in UTC, so that times written under different offsets can be compared. Text
// that is not a timestamp gives 0, the same as the epoch itself.
int64_t progressSeconds(const std::string& when) {
  if (!isTimestamp(when)) return 0;
  const int64_t days = daysFromCivil(digitsValue(when, 0, 4), digitsValue(when, 5, 2), digitsValue(when, 8, 2));
  int64_t seconds = days * 86400 + digitsValue(when, 11, 2) * 3600 + digitsValue(when, 14, 2) * 60 + digitsValue(when, 17, 2);
  if (when.size() > 19 && when[19] != 'Z') {
    const int64_t offset = digitsValue(when, 20, 2) * 3600 + digitsValue(when, 23, 2) * 60;
    // Local time is ahead of UTC under a plus sign, so the offset is taken away: 12:00+02:00
    // becomes 10:00 UTC, and 12:00-02:00 becomes 14:00.
    seconds -= when[19] == '-' ? -offset : offset;
  }
  return seconds;
}

int64_t progressDay(std::string_view when) {
  if (!isTimestamp(when.substr(0, std::min(when.find(' '), when.size())))) return 0;
  const std::string date(when.substr(0, 10));
  return daysFromCivil(digitsValue(date, 0, 4), digitsValue(date, 5, 2), digitsValue(date, 8, 2));
}

int64_t progressToday(std::time_t now) { return progressDay(localTimestamp(now)); }

// Works on its own copy of the list. Entries later than `now` are removed and counted in
// `futureCount`, which is overwritten rather than added to.
std::vector<ProgressEntry> progressByDate(std::vector<ProgressEntry> entries, std::time_t now, int32_t& futureCount) {
  const size_t before = entries.size();
  std::erase_if(entries, [now](const ProgressEntry& e) { return progressSeconds(e.when) > int64_t(now); });
  futureCount = int32_t(before - entries.size());
  // Compares moments, not text: 10:00+02:00 comes before 09:00Z on the same day. The sort is
  // stable, so entries of the same second keep their order in the file.
  std::stable_sort(entries.begin(), entries.end(), [](const ProgressEntry& a, const ProgressEntry& b) {
    return progressSeconds(a.when) < progressSeconds(b.when);
  });
  return entries;
}

namespace {

void record(const ProgressEntry& entry) {
  // The exercise goes on whatever happens to the file; whoever started the
  // program from a terminal learns why the record has a gap.
  if (!appendProgress(entry))
    std::fprintf(stderr, "velanti: cannot add to %s\n", settingsPath(HISTORY_FILE_NAME).c_str());
}

}  // namespace

ProgressEntry hearingEntry(const std::vector<int32_t>& questionLevels, int32_t score, int32_t answered, bool stopped) {
  ProgressEntry entry;
  entry.kind = ProgressKind::Hearing;
  entry.level = 1;
  entry.score = score;
  if (!questionLevels.empty()) entry.level = *std::min_element(questionLevels.begin(), questionLevels.end());
  if (std::any_of(questionLevels.begin(), questionLevels.end(), [&](int32_t l) { return l != questionLevels[0]; }))
    entry.levels = questionLevels;
  entry.stopped = stopped;
  entry.asked = answered;
  return entry;
}

void recordHearingSet(const std::vector<int32_t>& questionLevels, int32_t score, int32_t answered, bool stopped) {
  // A set in which no question was put leaves no line at all.
  if (questionLevels.empty()) return;
  recordEntry(hearingEntry(questionLevels, score, answered, stopped));
}

void recordEntry(ProgressEntry entry) {
  // Replaces any time the entry came with, on this function's own copy; the caller's entry is not
  // changed.
  entry.when = localTimestamp(std::time(nullptr));
  record(entry);
}

ProgressEntry gameEntry(int32_t score, int32_t stage, int32_t clef) {
  ProgressEntry entry;
  entry.kind = ProgressKind::Game;
  entry.score = score;
  entry.stage = stage;
  entry.clef = clef;
  return entry;
}
