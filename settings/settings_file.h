// vk.ini in the working directory: the volume and the game's high score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SettingsFile {
 public:
  bool load();
  bool save();
};

// The file's text for a volume and a high score, and the parse of a file's
// bytes; load and save are these plus the file access.
std::string composeSettings(int32_t volume, int32_t highScore);
void applySettings(const char* data, size_t size);
