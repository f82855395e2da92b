// The folder the program keeps its files in (vk.ini and whatever is kept
// beside it): the working directory unless the command line names another.
#pragma once

#include <string>
#include <string_view>

// An empty folder means the working directory.
void setSettingsFolder(std::string folder);
const std::string& settingsFolder();

// The path of `fileName` in that folder; the bare name in the working directory.
std::string settingsPath(std::string_view fileName);

// The per-user folder of the XDG base directories: $XDG_CONFIG_HOME/velanti,
// or ~/.config/velanti when that variable is unset, empty or relative (as the
// XDG rules say). Empty when neither variable gives an absolute path.
std::string xdgSettingsFolder(const char* xdgConfigHome, const char* home);

// Makes `folder` (and its missing parents, private to the user) and checks
// that the program can create and replace files in it. On failure `problem`
// says why, in words for the user.
bool prepareSettingsFolder(const std::string& folder, std::string& problem);
