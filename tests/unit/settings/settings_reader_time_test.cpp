// The files beside vk.ini are read in time proportional to what is read of
// them: vk.ini and the record, however large and however built, within a
// budget per megabyte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/progress_history.h"
#include "tests/support/program.h"
#include "tests/support/time_scale.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// As the readers' budget in the files tests.
double budgetPerMiB() { return 0.5 * test_support::timeScale(); }

// Whole pieces only, so the result may run past `bytes` by up to one piece less a byte, which the
// reserve allows for: 990 bytes of " x=1" become 248 pieces, 992 bytes. The piece must not be
// empty, or the loop would never end.
std::string repeated(const std::string& piece, size_t bytes) {
  std::string s;
  s.reserve(bytes + piece.size());
  while (s.size() < bytes) s += piece;
  return s;
}

template <typename Read>
double secondsPerMiB(size_t bytes, Read read) {
  const auto begin = std::chrono::steady_clock::now();
  read();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Sizes under 1 MiB count as a whole one, so that fixed costs of a small read are not multiplied
  // into a false excess.
  return seconds / std::max(1.0, double(bytes) / double(1 << 20));
}

struct SettingsReaderTime : ::testing::Test {
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
    // The restart comes after the files are gone, so that the program begins each test without
    // anything from them.
    program::restart();
  }
};

}  // namespace

TEST_F(SettingsReaderTime, RecordsOfEveryKindOfLongLineAreReadWithinTheBudget) {
  const std::string stamp = "2026-12-20T14:05:09+09:00 ";
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"answers of every note", stamp + "notes hearing pitch=60 asked=9 right=1 wrong=" + repeated("61:1,", 900) + "62:1"},
      {"many unknown fields", stamp + "hearing level=3 score=80" + repeated(" x=1", 990)},
      {"levels of every question", stamp + "hearing level=1 score=10 levels=" + repeated("1,", 990) + "1"},
      {"lines too long to read", stamp + "game score=1 stage=1 " + repeated("y", 5000)},
      {"blanks", repeated(" ", 1000)},
      {"no line ends", repeated("z", 100000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each record is at least 4 MiB of one kind of line, so a cost that grows faster than the line
    // or the file adds up over many repeats.
    const std::string record = repeated(c.line + "\n", size_t(4) << 20);
    setFileBytes(HISTORY_FILE_NAME, record);
    // The time is divided by the read limit, not by the size of the file: the budget is for what
    // the reader may take in. Both readers go over the same record, as each has its own way
    // through the lines.
    EXPECT_LT(secondsPerMiB(PROGRESS_READ_LIMIT, [] { readProgressWithStopped(); }), budgetPerMiB());
    EXPECT_LT(secondsPerMiB(PROGRESS_READ_LIMIT, [] { readNoteRecord(); }), budgetPerMiB());
  }
}

TEST_F(SettingsReaderTime, LargeSettingsFilesAreReadWithinTheBudget) {
  // Each file is at least 1 MiB, so the time is divided by its true size. The cases strain one
  // number, many short lines with repeated keys, and one very long value.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one long number", "VOLUME=" + repeated("9", size_t(1) << 20)},
      {"keys without end", repeated("VOLUME=50\r\nHISCORE=1\r\nNAMES=1\r\nFOLDER=/a/b\r\n", size_t(1) << 20)},
      {"a long folder", "FOLDER=" + repeated("/x", size_t(1) << 20) + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setFileBytes(SETTINGS_FILE_NAME, c.bytes);
    EXPECT_LT(secondsPerMiB(c.bytes.size(), [] { running().settingsFile.load(); }), budgetPerMiB());
  }
}
