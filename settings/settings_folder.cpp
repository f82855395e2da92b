#include "settings/settings_folder.h"

namespace {

std::string& folderName() {
  static std::string folder;
  return folder;
}

}  // namespace

void setSettingsFolder(std::string folder) { folderName() = std::move(folder); }

const std::string& settingsFolder() { return folderName(); }

std::string settingsPath(std::string_view fileName) {
  const std::string& folder = folderName();
  if (folder.empty()) return std::string(fileName);
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return path.append(fileName);
}
