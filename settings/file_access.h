// Reading and writing the small files the program keeps, so that nothing the
// user has is lost or followed where it should not be, and nothing blocks:
// a FIFO, a device or a directory under the file's name is never opened as
// the file.
#pragma once

#include <cstddef>
#include <string>

// The temporary file a replacement writes first, in the folder of the file it
// replaces: that file's name, a dot and random letters, then this. It is made
// new under a name nothing else has, so no other file is ever opened,
// replaced or removed in its place.
constexpr const char* TEMPORARY_SUFFIX = ".tmp";

// A descriptor open for reading on the regular file `path` names (through
// symbolic links), or -1 when there is none or it cannot be read.
int openRegularFileForReading(const std::string& path);

// Reads up to `limit` bytes, as many as the file holds; the count read.
size_t readUpTo(int fd, char* buffer, size_t limit);

// Up to `limit` bytes from the descriptor's position, as many as it holds,
// in a string no larger than what was read (plus one chunk of growth for a
// file that holds more than its size said, or for a pipe): a large limit
// costs nothing for a small file.
std::string readAtMost(int fd, size_t limit);

// A descriptor open for reading and appending on the regular file `path`
// names (through symbolic links), made when missing unless `create` is false;
// -1 when it cannot be, or when the name stands for something that is not a
// regular file.
int openRegularFileForAppending(const std::string& path, bool create = true);

// Whether `path` itself is a symbolic link.
bool isSymbolicLink(const std::string& path);

// Writes all of `bytes` at the descriptor's position; false on any failure.
bool writeAll(int fd, const std::string& bytes);

// Flushes the folder `path` lies in, so that a name just made or renamed
// there is on disk.
void syncFolder(const std::string& path);

enum class FileWrite {
  Written,
  // The file could not be created or opened for writing; nothing changed.
  NotCreated,
  // Writing failed after the file was opened (a full disk, an I/O error).
  NotWritten,
};

// What a replacement asks of the file already there, beyond the system's
// permission to write it. The defaults ask nothing more.
struct ReplaceRules {
  // A file the user cannot read may hold what they mean to keep, whatever it
  // is: it is refused as a file they may not write is.
  bool mustBeReadable = false;
  // When `path` is a symbolic link, the file it leads to is written only if
  // it is empty or this accepts it (given a descriptor open for reading on
  // it); a link to anything else is refused, and a link to no file makes it
  // as creating it would. Null writes through any link.
  bool (*acceptsLinkedFile)(int fd) = nullptr;
};

// Makes the file `path` names hold exactly `bytes`, the way creating it anew
// and writing would, and with the same successes and refusals: a symbolic
// link is written through and stays a link; an existing file the user may not
// write, or one that is not a regular file, is refused. Where it can, the
// file is replaced whole (a temporary file made new beside it, then renamed
// over it, with the old file's owner and mode), so that a failure half-way
// never leaves it torn. Where it cannot (the folder takes no new file, the
// owner cannot be kept, the file has other hard links) it is written in place,
// and when that fails its old bytes are put back. Nothing but `path` (or the
// file its links lead to) and the temporary file is ever changed.
FileWrite writeWholeFile(const std::string& path, const std::string& bytes, const ReplaceRules& rules = {});

// The newest part of the open regular file: its last `limit` bytes, or all of
// it when it is shorter. What is read never grows with the file.
std::string readNewest(int fd, size_t limit);
