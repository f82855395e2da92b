// The clef in the files the program keeps: CLEF= in vk.ini only when it is
// not the treble clef, a grand staff read at start-up making the window tall
// from the first layout, and the clef of a game in the record of progress,
// charted apart from the other clefs' games.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/progress_history.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// Drives whole runs of the program and the record's format and parse functions, to check that a
// chosen clef survives in both kept files. Commands set the clef, the exit writes vk.ini, and the
// next start must read it back before the window is laid out. Finished games carry their clef into
// the history file, from which the progress panels are built. Both files are removed before and
// after each test, since a leftover one would feed its clef or its games into the next.
struct ClefSettings : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
    program::restart();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ClefSettings, TheClefIsKeptOnlyWhenItIsNotTheTrebleClef) {
  struct Case {
    int commandId;
    int32_t clef;
    std::string bytes;
    int height;
  };
  // The grand staff needs a window 80 pixels taller than the single staves, 536 against 456. Each
  // pass starts from the file the pass before it left, so the bass case also shows that CLEF=1 is
  // added to a file without it, and the grand case that 2 replaces 1.
  const Case cases[] = {
      {CMD_MENU_CLEF_TREBLE, TrebleClef, "VOLUME=50\r\nHISCORE=\r\n", 456},
      {CMD_MENU_CLEF_BASS, BassClef, "VOLUME=50\r\nHISCORE=\r\nCLEF=1\r\n", 456},
      {CMD_MENU_CLEF_GRAND, GrandStaff, "VOLUME=50\r\nHISCORE=\r\nCLEF=2\r\n", 536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    program::command(c.commandId);
    program::exit();
    EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), c.bytes);
    // A new run starts in the clef, the window laid out for it from the first.
    program::start();
    EXPECT_EQ(running().appState.clef(), c.clef);
    EXPECT_EQ(running().mainView.backBuffer().height, c.height);
    // A start at the usual height must log no resize at all. The grand staff must log exactly one,
    // to 780 by 536; a second entry would mean the window was first laid out for another height.
    const std::vector<std::pair<int, int>> sizes =
        c.height == 456 ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{780, c.height}};
    EXPECT_EQ(program::log().clientSizes, sizes);
  }
}

TEST_F(ClefSettings, AValueThatIsNoClefLeavesTheTrebleClef) {
  // One number past the last clef, a letter, and 4294967299, which is 2^32 + 3 and so wraps to the
  // same 3 in 32 bits. HISCORE=7 in front shows that the file was really read.
  const char* files[] = {"HISCORE=7\r\nCLEF=3\r\n", "HISCORE=7\r\nCLEF=b\r\n", "HISCORE=7\r\nCLEF=4294967299\r\n"};
  for (const char* bytes : files) {
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    running().settingsFile.load();
    EXPECT_EQ(running().appState.clef(), int32_t(TrebleClef)) << bytes;
    EXPECT_EQ(running().appState.highScore(), 7) << bytes;
  }
}

TEST_F(ClefSettings, AGameRecordsItsClefAndOlderLinesReadAsTreble) {
  const ProgressEntry bass{"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2, BassClef};
  EXPECT_EQ(formatProgressLine(bass), "2026-12-20T14:15:00+09:00 game score=4200 stage=2 clef=bass");
  ProgressEntry read;
  ASSERT_TRUE(parseProgressLine(formatProgressLine(bass), read));
  EXPECT_EQ(read, bass);
  const ProgressEntry treble{"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2, TrebleClef};
  EXPECT_EQ(formatProgressLine(treble), "2026-12-20T14:15:00+09:00 game score=4200 stage=2");
  struct Case {
    const char* line;
    int32_t clef;
  };
  // The same entry is parsed into again and again, so a line that names no clef must set treble
  // itself and not leave the bass clef read before it. The fields may come in any order, and an
  // unknown clef does not make the line fail.
  const Case cases[] = {
      {"2026-12-20T14:15:00+09:00 game score=10 stage=1", TrebleClef},
      {"2026-12-20T14:15:00+09:00 game score=10 stage=1 clef=grand", GrandStaff},
      {"2026-12-20T14:15:00+09:00 game clef=bass score=10 stage=1", BassClef},
      {"2026-12-20T14:15:00+09:00 game score=10 stage=1 clef=alto", TrebleClef},  // a later clef
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(parseProgressLine(c.line, read)) << c.line;
    EXPECT_EQ(read.clef, c.clef) << c.line;
  }
}

TEST_F(ClefSettings, EachClefsGamesAreChartedApart) {
  // The grand staff game is older than the bass one, yet its panel comes last: panels stand in the
  // order treble, bass, grand, not by time. The two treble games share one panel, with 5000 as
  // both the best and the latest score.
  const std::vector<ProgressEntry> entries = {
      {"2026-12-20T14:00:00+09:00", ProgressKind::Game, 0, 3000, 1, TrebleClef},
      {"2026-12-20T14:10:00+09:00", ProgressKind::Game, 0, 1200, 1, GrandStaff},
      {"2026-12-20T14:20:00+09:00", ProgressKind::Game, 0, 5000, 2, TrebleClef},
      {"2026-12-20T14:30:00+09:00", ProgressKind::Game, 0, 900, 1, BassClef},
  };
  const std::vector<platform::ProgressPanel> panels = progressPanels(entries);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].title, "ミニゲーム");
  EXPECT_EQ(panels[0].summary, "最高 5000点　最新 5000点（ステージ2）　2回");
  EXPECT_EQ(panels[1].title, "ミニゲーム　ヘ音記号");
  EXPECT_EQ(panels[1].summary, "最高 900点　最新 900点（ステージ1）　1回");
  EXPECT_EQ(panels[2].title, "ミニゲーム　大譜表");
  EXPECT_EQ(panels[2].summary, "最高 1200点　最新 1200点（ステージ1）　1回");
}

TEST_F(ClefSettings, AGameEndedInTheBassClefIsRecordedWithIt) {
  program::start();
  program::command(CMD_MENU_CLEF_BASS);
  program::command(CMD_MODE_GAME);
  program::command(CMD_PLAY);
  // The answer is scripted before the stop, so that it is already there for a dialog the command
  // brings up.
  program::log().dialogScript = {IDOK};
  program::command(CMD_STOP);
  const std::vector<ProgressEntry> entries = readProgress();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, ProgressKind::Game);
  EXPECT_EQ(entries[0].clef, int32_t(BassClef));
}

}  // namespace
