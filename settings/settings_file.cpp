/*
 * Turns the program's settings into lines of key, value and CR LF, and back, and carries that text
 * to and from the settings file. Loading reads a bounded number of bytes and walks them line by
 * line, passing accepted values to the setters of KeptValues. Saving asks the getters, composes
 * the whole text in memory and only then replaces the file. Writer, parser and the test of a
 * foreign file share the keys, so a new key concerns all three. RANGE= has to come before
 * RANGEBLACK=.
 */
#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "base/clef.h"
#include "base/interface_language.h"
#include "base/key_notes.h"
#include "base/note_names.h"
#include "platform/platform.h"
#include "settings/file_access.h"
#include "settings/settings_folder.h"

namespace {

constexpr std::string_view VOLUME_KEY = "VOLUME=";
constexpr std::string_view HISCORE_KEY = "HISCORE=";
constexpr std::string_view NAMES_KEY = "NAMES=";
constexpr std::string_view ANSWER_KEY = "ANSWER=";
constexpr std::string_view FOLDER_KEY = "FOLDER=";
constexpr std::string_view CLEF_KEY = "CLEF=";
constexpr std::string_view RANGE_KEY = "RANGE=";
constexpr std::string_view LANGUAGE_KEY = "LANGUAGE=";
constexpr std::string_view WAIT_KEY = "WAIT=";
constexpr std::string_view ANSWER_KEYS_KEY = "ANSWERKEYS=";
constexpr std::string_view TONIC_KEY = "TONIC=";
constexpr std::string_view KEEP_KEY = "KEEP=";
constexpr std::string_view WEAK_KEY = "WEAK=";
constexpr std::string_view KEY_SIGNATURE_KEY = "KEY=";
constexpr std::string_view RANGE_BLACK_KEY = "RANGEBLACK=";
// Packs two notes into one decimal number: 48 and 72 become 4872. A highest note of 100 or more
// would spill into the lowest one's digits.
constexpr uint32_t RANGE_NOTE_FACTOR = 100;
constexpr std::string_view KEYS[] = {VOLUME_KEY, HISCORE_KEY, NAMES_KEY, ANSWER_KEY, FOLDER_KEY, CLEF_KEY, RANGE_KEY,
                                     LANGUAGE_KEY, WAIT_KEY, ANSWER_KEYS_KEY, TONIC_KEY, KEEP_KEY,
                                     WEAK_KEY, KEY_SIGNATURE_KEY, RANGE_BLACK_KEY};
// The parser ends a value at the CR and then skips two bytes, so both characters are needed; a
// lone LF would be read as part of the value.
constexpr const char* LINE_END = "\r\n";
constexpr char CR = '\r';
constexpr int32_t VOLUME_WHEN_MISSING = 50;

constexpr const char* ERROR_CAPTION = "Error";
constexpr const char* FILE_OPEN_ERROR = "File Open Error !!";
constexpr const char* MEMORY_ERROR = "Memory Allocation Error !!";

// Decimal without leading zeros; 0 (and anything below) writes no digit,
// which reads back as 0.
void appendDigits(std::string& text, int32_t value) {
  if (value > 0) text += std::to_string(value);
}

// The offset must not exceed size, or the unsigned subtraction wraps. The length is tested first
// so that memcmp stays inside the data. The "=" in the keys keeps ANSWER= from matching
// ANSWERKEYS=, so the order of the tests is free.
bool keyAt(const char* data, size_t size, size_t offset, std::string_view key) {
  return size - offset >= key.size() && std::memcmp(data + offset, key.data(), key.size()) == 0;
}

// An aid that is off leaves no line, so on reading its setter is not called and the aid stays as
// the program had it.
void appendSwitchedOn(std::string& text, std::string_view key, bool on) {
  if (!on) return;
  text += key;
  text += "1";
  text += LINE_END;
}

// The white key of a MIDI note, -1 for any other note.
int32_t whiteIndexOf(uint32_t note) {
  for (size_t i = 0; i < WHITE_KEY_NOTES.size(); ++i)
    if (WHITE_KEY_NOTES[i] == note) return int32_t(i);
  return -1;
}

// "-7" .. "7", and nothing else.
bool keySignatureOfText(std::string_view text, int32_t& key) {
  // After the sign exactly one digit must remain: "-3" gives -3, while "-", "10" and an empty text
  // fail. The key is written before its range is checked, so a caller may use it only when the
  // result is true.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return false;
  key = negative ? -(text[0] - '0') : text[0] - '0';
  return isKeyFifths(key);
}

// Every byte up to the next CR counts as a digit, whatever it is; the sum
// wraps modulo 2^32. Old files that wrote a high score's quotient by 10000
// as one byte (0x3C for 12) read back to the same number this way.
uint32_t readNumber(const char* data, size_t size, size_t& offset) {
  // For the byte 0x3C followed by "3456", the sum goes 12, 123, 1234, 12345, 123456. An empty
  // value gives 0, and the offset is left on the CR or at the end of the data.
  uint32_t value = 0;
  for (; offset < size && data[offset] != CR; ++offset)
    value = value * 10u + uint32_t(int32_t(int8_t(data[offset])) - 0x30);
  return value;
}

// Whether what a killed save of an earlier version left under its fixed
// temporary name is that program's: a link (removing it leaves what it
// points at alone) or a regular file of settings.
bool isLeftoverOfASave(const std::string& path) {
  // lstat looks at the link itself; stat would follow it and judge the file it points at.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (S_ISLNK(info.st_mode)) return true;
  if (!S_ISREG(info.st_mode)) return false;
  const int fd = openRegularFileForReading(path);
  if (fd < 0) return false;
  const bool settings = holdsSettings(fd);
  ::close(fd);
  return settings;
}

void clearLeftoverTemporary() {
  const std::string leftover = settingsPath(SETTINGS_TEMP_NAME);
  if (isLeftoverOfASave(leftover)) ::unlink(leftover.c_str());
}

// Writes the file; false leaves the old file as it was. A file that exists
// but cannot be read is refused, since what it holds was never loaded.
bool replaceFile(const std::string& text) {
  const ReplaceRules rules{.mustBeReadable = true, .acceptsLinkedFile = holdsSettings};
  // After a false, save reads errno for the reason, so nothing that may change it belongs between
  // the failed write and the return.
  if (writeWholeFile(settingsPath(SETTINGS_FILE_NAME), text, rules) != FileWrite::Written) return false;
  clearLeftoverTemporary();
  return true;
}

// One of the aids kept as KEY=1, and where it goes.
struct SwitchedAid {
  // Null when no switched aid's key stands at the offset. A key can be found while its setter is
  // empty: the parser then still steps over the line.
  const std::string_view* key = nullptr;
  std::function<void(bool on)> set;
};

SwitchedAid switchedAid(const char* data, size_t size, size_t offset, const KeptValues& values) {
  if (keyAt(data, size, offset, WAIT_KEY)) return {&WAIT_KEY, values.setWaitForKeys};
  if (keyAt(data, size, offset, ANSWER_KEYS_KEY)) return {&ANSWER_KEYS_KEY, values.setAnswerOnKeys};
  if (keyAt(data, size, offset, TONIC_KEY)) return {&TONIC_KEY, values.setTonicFirst};
  if (keyAt(data, size, offset, KEEP_KEY)) return {&KEEP_KEY, values.setKeepAnswer};
  if (keyAt(data, size, offset, WEAK_KEY)) return {&WEAK_KEY, values.setWeakNotes};
  return {};
}

// Calling an empty std::function throws, so a getter left null is tested first and counts as off.
bool switchedOn(const std::function<bool()>& get) { return get && get(); }

}  // namespace

// VOLUME= and HISCORE= are written even at zero: volume 80 and high score 0 with the defaults give
// "VOLUME=80", then "HISCORE=" with no digit.
std::string composeSettings(int32_t volume, int32_t highScore, const LearningAidChoices& aids,
                            const std::string& fileFolder, int32_t language) {
  std::string text;
  text += VOLUME_KEY;
  appendDigits(text, volume);
  text += LINE_END;
  text += HISCORE_KEY;
  appendDigits(text, highScore);
  text += LINE_END;
  if (aids.noteNames != NoNames) {
    text += NAMES_KEY;
    appendDigits(text, aids.noteNames);
    text += LINE_END;
  }
  if (aids.showAnswer) {
    text += ANSWER_KEY;
    appendDigits(text, 1);
    text += LINE_END;
  }
  // A line break inside the name would end the value early, and the parser would take the rest for
  // a key and stop there.
  if (!fileFolder.empty() && fileFolder.find_first_of("\r\n") == std::string::npos) {
    text += FOLDER_KEY;
    text += fileFolder;
    text += LINE_END;
  }
  if (aids.clef != TrebleClef) {
    text += CLEF_KEY;
    appendDigits(text, aids.clef);
    text += LINE_END;
  }
  if (aids.span.isSet()) {
    text += RANGE_KEY;
    // The span holds indexes into WHITE_KEY_NOTES, not MIDI notes, so both ends are looked up
    // before they are packed.
    appendDigits(text, int32_t(WHITE_KEY_NOTES[size_t(aids.span.lowest)] * RANGE_NOTE_FACTOR +
                               WHITE_KEY_NOTES[size_t(aids.span.highest)]));
    text += LINE_END;
  }
  if (*chosenLanguageCode(language) != '\0') {
    text += LANGUAGE_KEY;
    text += chosenLanguageCode(language);
    text += LINE_END;
  }
  appendSwitchedOn(text, WAIT_KEY, aids.waitForKeys);
  appendSwitchedOn(text, ANSWER_KEYS_KEY, aids.answerOnKeys);
  appendSwitchedOn(text, TONIC_KEY, aids.tonicFirst);
  appendSwitchedOn(text, KEEP_KEY, aids.keepAnswer);
  appendSwitchedOn(text, WEAK_KEY, aids.weakNotes);
  if (isKeyFifths(aids.key)) {
    text += KEY_SIGNATURE_KEY;
    // Not appendDigits, which writes nothing for 0 or a negative number: the flat keys and KEY=0
    // would be lost, as an empty text is refused on reading.
    text += std::to_string(aids.key);
    text += LINE_END;
  }
  // Stays after RANGE=, because the parser puts this flag on the span the program already holds.
  appendSwitchedOn(text, RANGE_BLACK_KEY, aids.span.isSet() && aids.span.blackKeys);
  return text;
}

// Volume, high score, note names and show answer need their setters; the others may be null, and
// their lines are then read past. When a key appears twice, the later value is handed on last.
void applySettings(const char* data, size_t size, const KeptValues& values) {
  size_t offset = 0;
  // A last line without its CR LF leaves the offset up to two past the end; this test stops the
  // loop before keyAt subtracts.
  while (offset < size) {
    if (keyAt(data, size, offset, VOLUME_KEY)) {
      offset += VOLUME_KEY.size();
      values.setVolume(int32_t(readNumber(data, size, offset)));
    } else if (keyAt(data, size, offset, HISCORE_KEY)) {
      offset += HISCORE_KEY.size();
      values.setHighScore(int32_t(readNumber(data, size, offset)));
    } else if (keyAt(data, size, offset, NAMES_KEY)) {
      offset += NAMES_KEY.size();
      // An unknown style leaves the keys as they are.
      values.setNoteNames(int32_t(readNumber(data, size, offset)));
    } else if (keyAt(data, size, offset, ANSWER_KEY)) {
      offset += ANSWER_KEY.size();
      const uint32_t value = readNumber(data, size, offset);
      // A number other than 0 or 1 leaves the setting as it was.
      if (value <= 1) values.setShowAnswer(value == 1);
    } else if (keyAt(data, size, offset, FOLDER_KEY)) {
      offset += FOLDER_KEY.size();
      const size_t begin = offset;
      while (offset < size && data[offset] != CR) ++offset;
      if (values.setFileFolder) values.setFileFolder(std::string(data + begin, offset - begin));
    } else if (keyAt(data, size, offset, CLEF_KEY)) {
      offset += CLEF_KEY.size();
      const uint32_t value = readNumber(data, size, offset);
      if (values.setClef && value <= uint32_t(GrandStaff)) values.setClef(int32_t(value));
    } else if (keyAt(data, size, offset, RANGE_KEY)) {
      offset += RANGE_KEY.size();
      const uint32_t value = readNumber(data, size, offset);
      // 4872 splits into 48 and 72. 4972 gives 49, a black key, whose index is -1, so that span is
      // dropped.
      const NoteSpan span{whiteIndexOf(value / RANGE_NOTE_FACTOR), whiteIndexOf(value % RANGE_NOTE_FACTOR)};
      if (values.setPracticeSpan && span.lowest >= 0 && span.isSet()) values.setPracticeSpan(span);
    } else if (keyAt(data, size, offset, LANGUAGE_KEY)) {
      offset += LANGUAGE_KEY.size();
      const size_t begin = offset;
      while (offset < size && data[offset] != CR) ++offset;
      // A code this program has no language for reads as automatic.
      if (values.setLanguage) values.setLanguage(languageOfCode(std::string(data + begin, offset - begin)));
    } else if (const auto aid = switchedAid(data, size, offset, values); aid.key != nullptr) {
      offset += aid.key->size();
      const uint32_t value = readNumber(data, size, offset);
      if (aid.set && value <= 1) aid.set(value == 1);
    } else if (keyAt(data, size, offset, KEY_SIGNATURE_KEY)) {
      offset += KEY_SIGNATURE_KEY.size();
      const size_t begin = offset;
      while (offset < size && data[offset] != CR) ++offset;
      int32_t key = NO_KEY;
      if (values.setKey && keySignatureOfText(std::string_view(data + begin, offset - begin), key)) values.setKey(key);
    } else if (keyAt(data, size, offset, RANGE_BLACK_KEY)) {
      offset += RANGE_BLACK_KEY.size();
      const uint32_t value = readNumber(data, size, offset);
      // It belongs to the span RANGE= gave before it: without one, nothing.
      if (values.practiceSpan && values.setPracticeSpan && value <= 1) {
        // Read back through the getter so that only the flag changes and the ends stay those the
        // program accepted.
        NoteSpan span = values.practiceSpan();
        span.blackKeys = value == 1;
        if (span.isSet()) values.setPracticeSpan(span);
      }
    } else {
      // An unknown key ends the parse, since nothing tells how to read on; values already handed
      // on stay set.
      return;
    }
    // Past the CR and whatever byte follows it.
    offset += 2;
  }
}

bool SettingsFile::load() {
  const int fd = openRegularFileForReading(settingsPath(SETTINGS_FILE_NAME));
  if (fd < 0) {
    // Only the volume gets a value here; the other settings keep what the program started with.
    values.setVolume(VOLUME_WHEN_MISSING);
    return false;
  }
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[SETTINGS_READ_LIMIT]);
  if (!buffer) {
    ::close(fd);
    platform::messageBox(MEMORY_ERROR, ERROR_CAPTION);
    return false;
  }
  const size_t n = readUpTo(fd, buffer.get(), SETTINGS_READ_LIMIT);
  ::close(fd);
  // The parser goes by the count n, so the buffer needs no terminating zero, and a file longer
  // than the limit is simply cut there.
  applySettings(buffer.get(), n, values);
  return true;
}

bool SettingsFile::save() { return save(platform::messageBox, true); }

bool SettingsFile::save(FailureReport report) { return save(report, false); }

bool SettingsFile::save(FailureReport report, bool sayWhere) {
  std::string text;
  try {
    // The aids are filled in by position, so their order must match LearningAidChoices; two of the
    // neighbouring bools swapped would still compile.
    text = composeSettings(values.volume(), values.highScore(),
                           {values.noteNames(), values.showAnswer(), values.clef ? values.clef() : TrebleClef,
                            values.practiceSpan ? values.practiceSpan() : NoteSpan{}, switchedOn(values.waitForKeys),
                            switchedOn(values.answerOnKeys), switchedOn(values.tonicFirst),
                            switchedOn(values.keepAnswer), switchedOn(values.weakNotes),
                            values.key ? values.key() : NO_KEY},
                           values.fileFolder ? values.fileFolder() : std::string(),
                           values.language ? values.language() : AutomaticLanguage);
  } catch (const std::bad_alloc&) {
    // Memory ran out before replaceFile was reached, so the file has not been touched.
    report(MEMORY_ERROR, ERROR_CAPTION);
    return false;
  }
  // Cleared so that a refusal that sets no errno shows no stale reason. It is copied before the
  // message is built, as building strings may change it.
  errno = 0;
  if (replaceFile(text)) return true;
  if (!sayWhere) {
    report(FILE_OPEN_ERROR, ERROR_CAPTION);
    return false;
  }
  // The box's text as it always was, then which file and why, as the
  // staff's own Save says them.
  const int error = errno;
  std::string said = std::string(FILE_OPEN_ERROR) + "\n" + settingsPath(SETTINGS_FILE_NAME);
  if (error != 0) said += std::string("\n") + std::strerror(error);
  report(said.c_str(), ERROR_CAPTION);
  return false;
}

bool holdsSettings(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > off_t(SETTINGS_READ_LIMIT)) return false;
  if (info.st_size == 0) return true;
  // Room for the longest keys, ANSWERKEYS= and RANGEBLACK= at 11 bytes; a key longer than this
  // buffer could not match.
  char start[16] = {};
  // pread leaves the descriptor's position alone, so the caller can still read from where it was.
  const ssize_t n = ::pread(fd, start, sizeof start, 0);
  if (n <= 0) return false;
  for (std::string_view key : KEYS)
    if (keyAt(start, size_t(n), 0, key)) return true;
  return false;
}

// Matches FailureReport, so it can be passed to save. In the working directory a failed write
// prints "velanti: vk.ini not saved: Error: File Open Error !!".
void reportOnStandardError(const char* text, const char* caption) {
  std::fprintf(stderr, "velanti: %s not saved: %s: %s\n", settingsPath(SETTINGS_FILE_NAME).c_str(), caption, text);
}
