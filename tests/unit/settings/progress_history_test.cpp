// The record of progress on disk: lines appended and read back, and every
// kind of line a reader may meet that it must skip.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/progress_history.h"
#include "settings/settings_folder.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// The tests append entries to the history file or plant bytes of their own in it, then check what
// the reader makes of them. Until a test sets a settings folder, HISTORY_FILE_NAME lies in the
// working folder, so readFile and writeFile reach the same file as appendProgress and
// readProgress. The fixture removes it before and after each test. The two entries here serve as
// the known good lines that other cases surround with damage; the last test checks timestamps
// under changed time zones instead.
const ProgressEntry HEARING{"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 3, 80, 0};
const ProgressEntry GAME{"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2};

std::string readFile() { return fileBytes(HISTORY_FILE_NAME); }

void writeFile(const std::string& bytes) { setFileBytes(HISTORY_FILE_NAME, bytes); }

struct History : ::testing::Test {
  // remove_all also takes away a FIFO or a folder of that name, and a missing file is no error, so
  // a test can call this again between rounds.
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
  }
  void TearDown() override {
    SetUp();
    setSettingsFolder("");
  }
};

TEST_F(History, LinesAreAppendedAndReadBackInOrder) {
  EXPECT_TRUE(readProgress().empty());  // no file yet
  ASSERT_TRUE(appendProgress(HEARING));
  ASSERT_TRUE(appendProgress(GAME));
  EXPECT_EQ(readFile(),
            "2026-12-20T14:05:09+09:00 hearing level=3 score=80\n"
            "2026-12-20T14:15:00+09:00 game score=4200 stage=2\n");
  EXPECT_EQ(readProgress(), (std::vector<ProgressEntry>{HEARING, GAME}));
}

TEST_F(History, EarlierLinesAreNeverRewritten) {
  // The second line is no record at all: appending must keep bytes the reader would skip, not
  // write back only what it understood.
  const std::string earlier = "2026-01-01T00:00:00Z hearing level=1 score=100\nsomething else entirely\n";
  writeFile(earlier);
  ASSERT_TRUE(appendProgress(GAME));
  EXPECT_EQ(readFile(), earlier + "2026-12-20T14:15:00+09:00 game score=4200 stage=2\n");
}

TEST_F(History, ALineCutShortIsNotGluedToTheNext) {
  // The file ends in the middle of a line. Appended as it is, GAME would become the tail of "hear"
  // and be lost with it, so the append has to begin a new line first.
  writeFile("2026-12-20T14:05:09+09:00 hearing level=3 score=80\n2026-12-20T14:10:00+09:00 hear");
  ASSERT_TRUE(appendProgress(GAME));
  EXPECT_EQ(readProgress(), (std::vector<ProgressEntry>{HEARING, GAME}));
}

TEST_F(History, DamagedAndForeignLinesAreSkipped) {
  struct Case {
    const char* what;
    // A std::string, given its length in the binary case, since a C string would end at the NUL
    // after "level=".
    std::string line;
    bool read;
  };
  const Case cases[] = {
      {"a hearing set", "2026-12-20T14:05:09+09:00 hearing level=3 score=80", true},
      {"a game", "2026-12-20T14:15:00-05:30 game score=0 stage=1", true},
      {"UTC", "2026-12-20T05:05:09Z hearing level=5 score=100", true},
      {"CR LF from another editor", "2026-12-20T14:05:09+09:00 hearing level=3 score=80\r", true},
      {"a later version's extra field", "2026-12-20T14:05:09+09:00 hearing level=3 score=80 seconds=95", true},
      {"fields in another order", "2026-12-20T14:05:09+09:00 game stage=3 score=15000", true},
      {"a later version's new kind", "2026-12-20T14:05:09+09:00 rhythm level=1 score=50", false},
      {"an empty line", "", false},
      {"text", "hello world", false},
      {"no date", "hearing level=3 score=80", false},
      {"a broken date", "2026-12-2XT14:05:09+09:00 hearing level=3 score=80", false},
      {"a date without its zone", "2026-12-20T14:05:09 hearing level=3 score=80", false},
      {"no score", "2026-12-20T14:05:09+09:00 hearing level=3", false},
      {"the level with notes outside the key", "2026-12-20T14:05:09+09:00 hearing level=6 score=80 key=-1", true},
      {"level out of range", "2026-12-20T14:05:09+09:00 hearing level=7 score=80", false},
      {"score out of range", "2026-12-20T14:05:09+09:00 hearing level=1 score=110", false},
      {"negative game score", "2026-12-20T14:05:09+09:00 game score=-5 stage=1", false},
      {"stage out of range", "2026-12-20T14:05:09+09:00 game score=500 stage=4", false},
      {"a number with junk", "2026-12-20T14:05:09+09:00 hearing level=3x score=80", false},
      {"a number too big", "2026-12-20T14:05:09+09:00 game score=99999999999 stage=1", false},
      {"binary", std::string("2026-12-20T14:05:09+09:00 hearing level=\0\x01 score=80", 52), false},
      {"far too long", "2026-12-20T14:05:09+09:00 hearing level=3 score=80 " + std::string(2000, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressEntry entry;
    EXPECT_EQ(parseProgressLine(c.line, entry), c.read);
    // In a file, among good lines, it costs only itself.
    writeFile(formatProgressLine(HEARING) + "\n" + c.line + "\n" + formatProgressLine(GAME) + "\n");
    EXPECT_EQ(readProgress().size(), c.read ? 3u : 2u);
  }
}

TEST_F(History, TheFileLivesInTheSettingsFolder) {
  const std::filesystem::path folder = std::filesystem::current_path() / "elsewhere";
  std::filesystem::create_directory(folder);
  setSettingsFolder(folder.string());
  ASSERT_TRUE(appendProgress(HEARING));
  EXPECT_TRUE(std::filesystem::exists(folder / HISTORY_FILE_NAME));
  EXPECT_FALSE(std::filesystem::exists(HISTORY_FILE_NAME));
  EXPECT_EQ(readProgress(), (std::vector<ProgressEntry>{HEARING}));
  // A folder that does not exist cannot take the line, and says so.
  setSettingsFolder((folder / "missing").string());
  EXPECT_FALSE(appendProgress(HEARING));
  EXPECT_TRUE(readProgress().empty());
}

TEST_F(History, AFifoOrAFolderUnderTheNameHoldsNothingUp) {
  for (const char* what : {"fifo", "folder"}) {
    SCOPED_TRACE(what);
    // Clears what the round before left, or the folder could not be made where the FIFO still
    // stands.
    SetUp();
    if (std::string(what) == "fifo")
      ASSERT_EQ(mkfifo(HISTORY_FILE_NAME, 0644), 0);
    else
      ASSERT_TRUE(std::filesystem::create_directory(HISTORY_FILE_NAME));
    // A plain read-only open of a FIFO that nobody writes to blocks, so a reader that did not
    // guard against it would hang the test here.
    EXPECT_TRUE(readProgress().empty());
    EXPECT_FALSE(appendProgress(HEARING));
  }
}

// A record longer than the part the reader takes: the part starts inside a
// line far too long to be one of ours, whose end alone would read as a line.
TEST_F(History, ALongRecordIsReadFromItsNewestWholeLines) {
  const std::string hearing = formatProgressLine(HEARING) + "\n", game = formatProgressLine(GAME) + "\n";
  // The first file is PROGRESS_READ_LIMIT + 100 bytes long, so its last PROGRESS_READ_LIMIT bytes
  // start exactly at the text of HEARING, behind the 100 x's. A reader that took this for the
  // start of a line would return HEARING too. The second file is exactly PROGRESS_READ_LIMIT
  // bytes, and there HEARING is a true first line.
  const size_t blank = PROGRESS_READ_LIMIT - hearing.size() - game.size();
  writeFile(std::string(100, 'x') + hearing + std::string(blank, '\n') + game);
  EXPECT_EQ(readProgress(), (std::vector<ProgressEntry>{GAME}));
  // A record no longer than the part is read whole, from its first line.
  writeFile(hearing + std::string(blank, '\n') + game);
  EXPECT_EQ(readProgress(), (std::vector<ProgressEntry>{HEARING, GAME}));
}

TEST_F(History, TimestampsAreLocalTimeWithTheirOffset) {
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer getenv gave.
  const std::string previous = saved ? saved : "";
  struct Case {
    const char* zone;
    const char* text;
  };
  // 2026-12-20 05:05:09 UTC.
  const std::time_t moment = 1797743109;
  // In TZ the sign counts westward: JST-9 is nine hours east of UTC, hence +09:00, and NST3:30 is
  // three and a half hours west, 05:05:09 less 3:30 being 01:35:09.
  for (const Case c : {Case{"UTC0", "2026-12-20T05:05:09+00:00"}, Case{"JST-9", "2026-12-20T14:05:09+09:00"},
                       Case{"NST3:30", "2026-12-20T01:35:09-03:30"}}) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(localTimestamp(moment), c.text);
    ProgressEntry entry;
    // What localTimestamp writes must pass the parser, which refuses a date without its zone.
    EXPECT_TRUE(parseProgressLine(localTimestamp(moment) + " hearing level=1 score=0", entry));
  }
  // An unset TZ means the system's zone but an empty one UTC, so a variable that was unset is
  // removed again.
  if (saved) setenv("TZ", previous.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
