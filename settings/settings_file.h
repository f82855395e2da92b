// vk.ini in the settings folder: the volume and the game's high score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/clef.h"
#include "base/key_signature.h"

// The values the file keeps, where the program holds them: filled in by the
// object above. A volume or a note-name style out of range is refused by its
// setter, which is how a damaged file leaves the value as it was.
struct KeptValues {
  std::function<int32_t()> volume;
  std::function<void(int32_t volume)> setVolume;
  std::function<int32_t()> highScore;
  std::function<void(int32_t highScore)> setHighScore;
  std::function<int32_t()> noteNames;
  std::function<void(int32_t style)> setNoteNames;
  std::function<bool()> showAnswer;
  std::function<void(bool shown)> setShowAnswer;
  // The folder the staff's file dialogs last used; may be left null.
  std::function<std::string()> fileFolder;
  std::function<void(const std::string& folder)> setFileFolder;
  // The clef and the range aid's span; null: the file keeps none. The
  // setters refuse what the program cannot show.
  std::function<int32_t()> clef;
  std::function<void(int32_t clef)> setClef;
  std::function<NoteSpan()> practiceSpan;
  std::function<void(const NoteSpan& span)> setPracticeSpan;
  // The interface's language chosen from the menu (an InterfaceLanguage);
  // null: the file keeps none.
  std::function<int32_t()> language;
  std::function<void(int32_t language)> setLanguage;
  // The aids that wait for the right key, take the ear training's answers
  // from the keys and sound the tonic chord first; null: the file keeps none.
  std::function<bool()> waitForKeys;
  std::function<void(bool on)> setWaitForKeys;
  std::function<bool()> answerOnKeys;
  std::function<void(bool on)> setAnswerOnKeys;
  std::function<bool()> tonicFirst;
  std::function<void(bool on)> setTonicFirst;
  // 正解を残す and 苦手な音を多く; null: the file keeps neither.
  std::function<bool()> keepAnswer;
  std::function<void(bool kept)> setKeepAnswer;
  std::function<bool()> weakNotes;
  std::function<void(bool more)> setWeakNotes;
  // The key signature chosen from the menu (fifths, or NO_KEY); null: the
  // file keeps none.
  std::function<int32_t()> key;
  std::function<void(int32_t key)> setKey;
};

class SettingsFile {
 public:
  explicit SettingsFile(KeptValues values) : values(values) {}

  bool load();
  // A failed save tells the user with the message box, or with `report`
  // given the same text and caption (an exit a signal asked for must not
  // wait on a box). Every failure is told, and the old file stays whole.
  using FailureReport = void (*)(const char* text, const char* caption);
  // The box names the file and the reason under its text; `report` gets the
  // text alone, and names the file itself.
  bool save();
  bool save(FailureReport report);

 private:
  KeptValues values;
  bool save(FailureReport report, bool sayWhere);
};

// The file, and the name under which earlier versions wrote it first before
// renaming it over the file. A save now writes under a name of its own
// (file_access.h); what a killed save of theirs left under the old name is
// cleared once a save has succeeded, when it is a link or settings, and
// anything else there is left alone.
constexpr const char* SETTINGS_FILE_NAME = "vk.ini";
constexpr const char* SETTINGS_TEMP_NAME = "vk.ini.tmp";
// At most this many bytes of the file are read.
constexpr size_t SETTINGS_READ_LIMIT = 65535;

// The learning aids chosen from the menu, kept after HISCORE as NAMES= and
// ANSWER=, and after the folder's FOLDER= as CLEF= and RANGE= (the span's
// lowest MIDI note times 100 plus its highest), each written only when it
// differs from its default: with
// the aids untouched the file is the two lines VOLUME and HISCORE byte for
// byte, and a program that knows only those two stops at the first extra
// key, after both.
struct LearningAidChoices {
  int32_t noteNames = 0;  // a NoteNames value
  bool showAnswer = false;
  int32_t clef = 0;       // a Clef value
  NoteSpan span;
  // Written after LANGUAGE=, as WAIT=1, ANSWERKEYS=1 and TONIC=1.
  bool waitForKeys = false;
  bool answerOnKeys = false;
  bool tonicFirst = false;
  // After them, as KEEP=1 and WEAK=1.
  bool keepAnswer = false;  // 正解を残す
  bool weakNotes = false;   // 苦手な音を多く
  // Written after them, as KEY= and the fifths (-7..7, a minus sign for the flat
  // keys), only when a key is chosen. Last comes RANGEBLACK=1, only while
  // the span is set and takes in the black keys.
  int32_t key = NO_KEY;
};

// The file's text for a volume and a high score, and the parse of a file's
// bytes (each value handed on as it is met); load and save are these plus
// the file access.
// The folder of the staff's files follows as FOLDER=, written only once a
// file dialog has been used (and never a name with a line break in it).
// Then comes LANGUAGE=ja or LANGUAGE=en, only when the menu has chosen a
// language: left automatic, the file is as it was. The switched aids follow,
// each only when on: WAIT=1, ANSWERKEYS=1, TONIC=1, KEEP=1 (正解を残す) and
// WEAK=1 (苦手な音を多く).
std::string composeSettings(int32_t volume, int32_t highScore, const LearningAidChoices& aids = {},
                            const std::string& fileFolder = {}, int32_t language = 0);
void applySettings(const char* data, size_t size, const KeptValues& values);
// Whether the open file holds what this program keeps in vk.ini: nothing, or
// at most SETTINGS_READ_LIMIT bytes starting with one of its keys. A link
// named vk.ini is written through only to such a file.
bool holdsSettings(int fd);

// One line on standard error naming the file, for a save's failure where no
// box may wait.
void reportOnStandardError(const char* text, const char* caption);
