// The folder of the staff's files in vk.ini: written after the other keys
// only once a file dialog was used, and read back by the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

struct FolderSetting : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
  }
  void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(FolderSetting, TheFolderIsKeptOnlyOnceADialogWasUsed) {
  const struct {
    std::string folder;
    std::string bytes;
  } cases[] = {
      {"", "VOLUME=50\r\nHISCORE=\r\n"},
      {"/home/learner/楽譜", "VOLUME=50\r\nHISCORE=\r\nFOLDER=/home/learner/楽譜\r\n"},
      // A name that would break the file's lines is not kept.
      {"/tmp/two\r\nlines", "VOLUME=50\r\nHISCORE=\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    running().staffDocument.lastFolder = c.folder;
    program::exit();
    EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), c.bytes);
  }
}

TEST_F(FolderSetting, TheNextRunsDialogsStartWhereTheLastOneWas) {
  const std::string lessons = std::filesystem::temp_directory_path().string();
  setFileBytes(SETTINGS_FILE_NAME, "VOLUME=40\r\nHISCORE=5\r\nNAMES=1\r\nFOLDER=" + lessons + "\r\n");
  program::start();
  EXPECT_EQ(running().midiOut.volume(), 40);
  EXPECT_EQ(running().mainView.noteNames(), int32_t(LetterNames));
  program::command(CMD_MENU_OPEN);
  ASSERT_EQ(program::log().fileDialogs.size(), 1u);
  EXPECT_EQ(program::log().fileDialogs[0].folder, lessons);
  // A kept folder that has gone since gives way to the user's music folder.
  program::exit();
  setFileBytes(SETTINGS_FILE_NAME, "VOLUME=40\r\nHISCORE=5\r\nFOLDER=" + lessons + "/gone-away\r\n");
  program::start();
  program::command(CMD_MENU_OPEN);
  EXPECT_EQ(program::log().fileDialogs.back().folder, program::log().documentFolder);
}
