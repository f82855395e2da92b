#include "settings/file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// As many links as the kernel follows before it gives up on a path.
constexpr int MAX_LINKS = 40;
// O_NONBLOCK keeps the open of a FIFO from waiting for its other end; on a
// regular file it changes nothing. O_NOCTTY keeps a terminal from becoming
// the program's.
constexpr int NEVER_BLOCK = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as any new file
constexpr mode_t PRIVATE_MODE = 0600;   // until the old file's owner and mode are on it

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows `path` while it names a symbolic link, to the name of the file the
// link finally stands for (which need not exist yet). False for a loop or an
// unreadable link.
bool followLinks(std::string& path) {
  for (int i = 0; i < MAX_LINKS; ++i) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || size_t(n) >= sizeof target) return false;
    const std::string link(target, size_t(n));
    const std::string folder = folderOf(path);
    path = link.front() == '/' || folder.empty() ? link : folder + "/" + link;
  }
  return false;
}

enum class Existing { Missing, Opened, Refused };

// Opens the existing file for writing without changing it, which asks the
// system the question creating it anew would: may this user write it. A file
// that is not regular is refused before it is opened, since opening a device
// can itself do something.
Existing openExistingForWriting(const std::string& path, int& fd, struct stat& info) {
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? Existing::Missing : Existing::Refused;
  if (!S_ISREG(info.st_mode)) return Existing::Refused;
  fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | NEVER_BLOCK);
  if (fd < 0) return errno == ENOENT ? Existing::Missing : Existing::Refused;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return Existing::Refused;
  }
  return Existing::Opened;
}

// The temporary file, made new: never opened through a name that exists, so
// a link planted there is not followed. Whatever holds the name is left by a
// save that was killed, or put there by someone else; the name is this
// program's, so it is removed (a link without what it points at) once.
int createTemporary(const std::string& path, mode_t mode) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (::unlink(path.c_str()) != 0) return -1;
  }
  return -1;
}

// Gives the new file the old one's owner, group and mode; false when this
// user cannot (replacing would then hand the file to someone else).
bool takeOver(int fd, const struct stat& old) {
  struct stat mine {};
  if (::fstat(fd, &mine) != 0) return false;
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

enum class Replace { Done, Unable, WriteFailed };

// Writes the temporary file and renames it over `path`; `old` is the file it
// replaces, or null when there is none. Unable leaves everything as it was.
Replace replaceByRename(const std::string& path, const std::string& bytes, const struct stat* old) {
  const std::string temporary = path + TEMPORARY_SUFFIX;
  const int fd = createTemporary(temporary, old ? PRIVATE_MODE : NEW_FILE_MODE);
  if (fd < 0) return Replace::Unable;
  if (old && !takeOver(fd, *old)) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return Replace::Unable;
  }
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    return Replace::WriteFailed;
  }
  // Fails where the file is a mount point of its own, for one.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return Replace::Unable;
  }
  syncFolder(path);
  return Replace::Done;
}

// Over the old bytes from the start, then cut to length: what create-and-write
// does, less the moment in which the file is empty.
bool writeInPlace(int fd, const std::string& bytes) {
  return writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

// A rename is on disk only once its folder is.
void syncFolder(const std::string& path) {
  const std::string folder = folderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int openRegularFileForAppending(const std::string& path) {
  // Something that is not a regular file is refused before it is opened,
  // since opening a device can itself do something.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | NEVER_BLOCK, NEW_FILE_MODE);
  if (fd < 0) return -1;
  // The name may have been given to something else since the stat.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int openRegularFileForReading(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | NEVER_BLOCK);
  if (fd < 0) return -1;
  // The name may have been given to something else since the stat.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

size_t readUpTo(int fd, char* buffer, size_t limit) {
  size_t n = 0;
  while (n < limit) {
    const ssize_t got = ::read(fd, buffer + n, limit - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += size_t(got);
  }
  return n;
}

FileWrite writeWholeFile(const std::string& name, const std::string& bytes) {
  std::string path = name;
  if (!followLinks(path)) return FileWrite::NotCreated;
  int fd = -1;
  struct stat old {};
  const Existing existing = openExistingForWriting(path, fd, old);
  if (existing == Existing::Refused) return FileWrite::NotCreated;
  // A rename would part the file from its other hard links.
  if (existing == Existing::Missing || old.st_nlink == 1) {
    const Replace replaced = replaceByRename(path, bytes, existing == Existing::Opened ? &old : nullptr);
    if (replaced != Replace::Unable) {
      if (fd >= 0) ::close(fd);
      return replaced == Replace::Done ? FileWrite::Written : FileWrite::NotWritten;
    }
  }
  if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
  if (fd < 0) return FileWrite::NotCreated;
  const bool written = writeInPlace(fd, bytes);
  return ::close(fd) == 0 && written ? FileWrite::Written : FileWrite::NotWritten;
}
