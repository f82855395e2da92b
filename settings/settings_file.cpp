#include "settings/settings_file.h"
// PLACEHOLDER: to be written.
bool SettingsFile::load() { return false; }
bool SettingsFile::save() { return false; }
std::string composeSettings(int32_t, int32_t) { return {}; }
void applySettings(const char*, size_t) {}
