#include "settings/file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// As many links as the kernel follows before it gives up on a path.
constexpr int MAX_LINKS = 40;
// O_NONBLOCK keeps the open of a FIFO from waiting for its other end; on a
// regular file it changes nothing. O_NOCTTY keeps a terminal from becoming
// the program's.
constexpr int NEVER_BLOCK = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as any new file
constexpr mode_t PRIVATE_MODE = 0600;   // until the old file's owner and mode are on it
// Tries at a name of its own for the temporary file; each name is one of 62^8,
// so only someone making names as fast as the program tries them meets more
// than one that is taken.
constexpr int TEMPORARY_ATTEMPTS = 100;
constexpr int RANDOM_LETTERS = 8;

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
// can itself do something. It is opened for reading too where it can be, so
// that an in-place write can put the old bytes back; `readable` says so.
Existing openExistingForWriting(const std::string& path, bool mustRead, int& fd, bool& readable, struct stat& info) {
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? Existing::Missing : Existing::Refused;
  if (!S_ISREG(info.st_mode)) {
    // The reason a message can give; other kinds of file have none of their own.
    errno = S_ISDIR(info.st_mode) ? EISDIR : 0;
    return Existing::Refused;
  }
  readable = true;
  fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | NEVER_BLOCK);
  if (fd < 0 && errno == EACCES && !mustRead) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | NEVER_BLOCK);
  }
  if (fd < 0) return errno == ENOENT ? Existing::Missing : Existing::Refused;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return Existing::Refused;
  }
  return Existing::Opened;
}

// Letters and digits from the system's random source; the clock and the
// process stand in should it fail.
std::string randomLetters() {
  constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[RANDOM_LETTERS];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mix = uint64_t(now.tv_nsec) * 0x9E3779B97F4A7C15u ^ uint64_t(now.tv_sec) ^ (uint64_t(::getpid()) << 32);
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005u + 1442695040888963407u;
      b = (unsigned char)(mix >> 56);
    }
  }
  std::string text;
  for (unsigned char b : bytes) text += LETTERS[b % (sizeof LETTERS - 1)];
  return text;
}

// The temporary file, made new under a name no file has: never opened
// through a name that exists, so a link planted there is not followed and no
// file of anyone's is replaced or removed. `made` is its name.
int createTemporary(const std::string& path, mode_t mode, std::string& made) {
  for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
    made = path + "." + randomLetters() + TEMPORARY_SUFFIX;
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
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
  std::string temporary;
  const int fd = createTemporary(path, old ? PRIVATE_MODE : NEW_FILE_MODE, temporary);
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

bool writeAllAt(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

// Over the old bytes from the start, then cut to length: what create-and-write
// does, less the moment in which the file is empty. Should it fail (a full
// disk when the file grows), the old bytes, which fit where they were, go
// back; `old` is null when they could not be read.
bool writeInPlace(int fd, const std::string& bytes, const std::string* old) {
  if (writeAllAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0) return true;
  if (old && writeAllAt(fd, *old)) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(old->size()));
    ::fsync(fd);
  }
  return false;
}

// Whether a link may be written through to the open file it leads to.
bool acceptedThroughLink(int fd, const struct stat& info, const ReplaceRules& rules) {
  return !rules.acceptsLinkedFile || info.st_size == 0 || rules.acceptsLinkedFile(fd);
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

bool isSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int openRegularFileForAppending(const std::string& path, bool create) {
  // Something that is not a regular file is refused before it is opened,
  // since opening a device can itself do something.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | (create ? O_CREAT : 0) | NEVER_BLOCK, NEW_FILE_MODE);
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

std::string readAtMost(int fd, size_t limit) {
  struct stat info {};
  size_t expected = 0;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) expected = std::min(size_t(info.st_size), limit);
  std::string bytes(expected, '\0');
  bytes.resize(readUpTo(fd, bytes.data(), bytes.size()));
  if (bytes.size() < expected) return bytes;
  // More than the size said (a file still growing, a pipe): read on in
  // chunks, the string grown only by what came.
  std::vector<char> chunk(size_t(64) << 10);
  while (bytes.size() < limit) {
    const size_t got = readUpTo(fd, chunk.data(), std::min(chunk.size(), limit - bytes.size()));
    if (got == 0) break;
    bytes.append(chunk.data(), got);
  }
  return bytes;
}

std::string readNewest(int fd, size_t limit) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size <= 0) return {};
  const size_t size = size_t(info.st_size);
  const off_t from = off_t(size > limit ? size - limit : 0);
  std::string text(size - size_t(from), '\0');
  size_t n = 0;
  while (n < text.size()) {
    const ssize_t got = ::pread(fd, text.data() + n, text.size() - n, from + off_t(n));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += size_t(got);
  }
  text.resize(n);
  return text;
}

FileWrite writeWholeFile(const std::string& name, const std::string& bytes, const ReplaceRules& rules) {
  std::string path = name;
  if (!followLinks(path)) return FileWrite::NotCreated;
  const bool throughLink = path != name;
  int fd = -1;
  bool readable = false;
  struct stat old {};
  const bool mustRead = rules.mustBeReadable || (throughLink && rules.acceptsLinkedFile);
  const Existing existing = openExistingForWriting(path, mustRead, fd, readable, old);
  if (existing == Existing::Refused) return FileWrite::NotCreated;
  if (existing == Existing::Opened && throughLink && !acceptedThroughLink(fd, old, rules)) {
    ::close(fd);
    return FileWrite::NotCreated;
  }
  // A rename would part the file from its other hard links.
  if (existing == Existing::Missing || old.st_nlink == 1) {
    const Replace replaced = replaceByRename(path, bytes, existing == Existing::Opened ? &old : nullptr);
    if (replaced != Replace::Unable) {
      if (fd >= 0) ::close(fd);
      return replaced == Replace::Done ? FileWrite::Written : FileWrite::NotWritten;
    }
  }
  std::string oldBytes;
  if (fd >= 0 && readable) oldBytes = readNewest(fd, SIZE_MAX);
  bool made = false;
  if (fd < 0) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
    made = fd >= 0;
  }
  if (fd < 0) return FileWrite::NotCreated;
  const bool written = writeInPlace(fd, bytes, readable ? &oldBytes : nullptr);
  const bool closed = ::close(fd) == 0;
  // A file this save made and could not fill is not left half-written.
  if (made && !(written && closed)) ::unlink(path.c_str());
  return closed && written ? FileWrite::Written : FileWrite::NotWritten;
}
