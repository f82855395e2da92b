// A file is read whole up to a limit into a string that holds what was read
// and no more: a large limit costs nothing for a small file, and a file
// larger than its size says (or a pipe) is still read to the limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "settings/file_access.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

class ReadAtMost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "read-at-most-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(ReadAtMost, ReadsAsMuchAsTheFileHoldsUpToTheLimitInAStringOfThatSize) {
  struct Case {
    const char* name;
    size_t size;
    size_t limit;
  };
  const size_t big = size_t(16) << 20;
  for (const Case& c : {Case{"empty", 0, big}, Case{"small under a large limit", 300, big + 1},
                        Case{"at the limit", 4096, 4096}, Case{"over the limit", 5000, 4097},
                        Case{"several chunks", (size_t(64) << 10) * 3 + 17, big}}) {
    SCOPED_TRACE(c.name);
    std::string bytes(c.size, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + i % 26);
    const std::string path = folder + "/f";
    setFileBytes(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string read = readAtMost(fd, c.limit);
    ::close(fd);
    EXPECT_EQ(read, bytes.substr(0, c.limit));
    // No buffer of the limit's size for a small file.
    EXPECT_LE(read.capacity(), std::max<size_t>(read.size(), 15) + (size_t(64) << 10));
  }
}

TEST_F(ReadAtMost, ReadsAPipeWhoseSizeIsUnknownToTheLimit) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string sent(3000, 'x');
  ASSERT_EQ(::write(ends[1], sent.data(), sent.size()), ssize_t(sent.size()));
  ::close(ends[1]);
  EXPECT_EQ(readAtMost(ends[0], 2001), sent.substr(0, 2001));
  ::close(ends[0]);
}

}  // namespace
