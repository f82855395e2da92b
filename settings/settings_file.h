// vk.ini in the settings folder: the volume and the game's high score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The values the file keeps, where the program holds them: filled in by the
// object above. A volume or a note-name style out of range is refused by its
// setter, which is how a damaged file leaves the value as it was.
struct KeptValues {
  int32_t (*volume)();
  void (*setVolume)(int32_t volume);
  int32_t (*highScore)();
  void (*setHighScore)(int32_t highScore);
  int32_t (*noteNames)();
  void (*setNoteNames)(int32_t style);
  bool (*showAnswer)();
  void (*setShowAnswer)(bool shown);
};

class SettingsFile {
 public:
  explicit SettingsFile(KeptValues values) : values(values) {}

  bool load();
  bool save();

 private:
  KeptValues values;
};

// The file, and the file written first and then renamed over it, so that a
// save that fails half-way never leaves a truncated file (its name is the
// file's with TEMPORARY_SUFFIX after it, beside the file a link leads to).
constexpr const char* SETTINGS_FILE_NAME = "vk.ini";
constexpr const char* SETTINGS_TEMP_NAME = "vk.ini.tmp";
// At most this many bytes of the file are read.
constexpr size_t SETTINGS_READ_LIMIT = 65535;

// The learning aids chosen from the menu, kept after HISCORE as NAMES= and
// ANSWER=, each written only when it differs from its default: with the aids
// untouched the file is the two lines VOLUME and HISCORE byte for byte, and
// a program that knows only those two stops at the first extra key, after
// both.
struct LearningAidChoices {
  int32_t noteNames = 0;  // a NoteNames value
  bool showAnswer = false;
};

// The file's text for a volume and a high score, and the parse of a file's
// bytes (each value handed on as it is met); load and save are these plus
// the file access.
std::string composeSettings(int32_t volume, int32_t highScore, const LearningAidChoices& aids = {});
void applySettings(const char* data, size_t size, const KeptValues& values);
