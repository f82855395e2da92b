/*
 * Keeps one folder name for the whole process and builds file paths from it at each request, so a
 * change of folder affects only paths asked for afterwards. Working out the per-user folder or
 * preparing one does not select it; that takes a call to setSettingsFolder.
 */
#include "settings/settings_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr mode_t PRIVATE_FOLDER = 0700;

// A local static is built at first use, so it is ready even for code that runs during static
// initialization.
std::string& folderName() {
  static std::string folder;
  return folder;
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: every missing folder on the way is made private to the user.
bool makeFolders(const std::string& folder, int& error) {
  // The search starts at 1 to pass over the root's slash: "/home/a/b" tries "/home", "/home/a"
  // and, when no slash is left, the whole path.
  for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST) {
      error = errno;
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

void setSettingsFolder(std::string folder) { folderName() = std::move(folder); }

const std::string& settingsFolder() { return folderName(); }

std::string settingsPath(std::string_view fileName) {
  const std::string& folder = folderName();
  if (folder.empty()) return std::string(fileName);
  std::string path = folder;
  // "/a" and "/a/" both give "/a/vk.ini".
  if (path.back() != '/') path += '/';
  return path.append(fileName);
}

std::string xdgSettingsFolder(const char* xdgConfigHome, const char* home) {
  if (isAbsolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/velanti";
  if (isAbsolute(home)) return std::string(home) + "/.config/velanti";
  return {};
}

bool prepareSettingsFolder(const std::string& folder, std::string& problem) {
  if (folder.empty()) {
    problem = "no folder given";
    return false;
  }
  int error = 0;
  if (!makeFolders(folder, error)) {
    problem = std::string("cannot make it: ") + std::strerror(error);
    return false;
  }
  // makeFolders accepts a name that already exists, even a plain file's, so the kind is checked
  // here; a link to a folder passes.
  if (!isFolder(folder)) {
    problem = "it is not a folder";
    return false;
  }
  // vk.ini is saved by writing a file beside it and renaming that over it:
  // both need write and search permission on the folder.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    problem = std::string("cannot write in it: ") + std::strerror(errno);
    return false;
  }
  return true;
}
