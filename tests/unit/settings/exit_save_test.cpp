// The exit saves before anything that may wait on a sound server: vk.ini is
// written and the platform told so while the instrument input is still
// open; the input is closed and every held key released after it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

struct ExitSave : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::start();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
  }
};

TEST_F(ExitSave, TheSaveComesBeforeTheInputIsClosedAndTheKeysReleased) {
  running().midiOut.setVolume(77);
  program::instrument(0x643C90);  // C4 held on the instrument
  program::log().midi.clear();
  program::exit();

  EXPECT_EQ(program::log().exitSaveDoneCode, 0);
  EXPECT_TRUE(program::log().inputOpenAtExitSave);
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=77\r\nHISCORE=\r\n");
  EXPECT_FALSE(program::log().midiInputOpen);
  EXPECT_EQ(program::log().midi, std::vector<uint32_t>{0x003C90u});
  EXPECT_EQ(program::log().quitCode, 0);
}

}  // namespace
