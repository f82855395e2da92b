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
