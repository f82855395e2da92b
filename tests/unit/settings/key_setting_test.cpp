// KEY= in vk.ini: the key signature chosen from the menu, written last and
// only while a key is chosen (C major's 0 too), read back into the menu's
// choice, and anything but -7..7 left as no key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/interface_language.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// Follows a key signature from the menu through vk.ini and back, first on the composed text alone
// and then over whole runs. The exit writes the choice and the next start reads it into the state
// that the menu's check marks show. Having no key is a value of its own, apart from C major's 0,
// so the two must never be confused in the file. vk.ini is removed around each test so that no run
// begins with a key left by another.
struct KeySetting : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
  }
};

TEST_F(KeySetting, WrittenLastOnlyWhileAKeyIsChosen) {
  const std::string plain = composeSettings(50, 7);
  EXPECT_EQ(plain, "VOLUME=50\r\nHISCORE=7\r\n");
  LearningAidChoices aids;
  aids.key = -3;
  // The expected text is the same call without a key plus one line, which pins KEY= behind both
  // the folder and the language.
  EXPECT_EQ(composeSettings(50, 7, aids, "/music", EnglishLanguage),
            composeSettings(50, 7, {}, "/music", EnglishLanguage) + "KEY=-3\r\n");
  aids.key = 0;
  EXPECT_EQ(composeSettings(50, 7, aids), plain + "KEY=0\r\n") << "C major chosen is a choice too";
}

TEST_F(KeySetting, ChosenFromTheMenuAndKeptAcrossRuns) {
  program::start();
  // The menu's key commands are numbered in a row from C major, so adding 5 chooses signature 5.
  program::command(CMD_MENU_KEY_C_MAJOR + 5);
  EXPECT_EQ(running().appState.key(), 5);
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\nKEY=5\r\n");
  program::start();
  EXPECT_EQ(running().appState.key(), 5);
  EXPECT_TRUE(menuItemState(running(), CMD_MENU_KEY_C_MAJOR + 5).checked);
  EXPECT_FALSE(menuItemState(running(), CMD_MENU_KEY_NONE).checked);
  // The file still holds KEY=5 here, so this exit must drop the line and not just leave it
  // unwritten.
  program::command(CMD_MENU_KEY_NONE);
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\n") << "no key: the two lines, byte for byte";
}

TEST_F(KeySetting, OnlyTheFifteenKeysAreRead) {
  // Both ends of the range are tried along with the first value beyond each. An empty value must
  // read as no key and not as 0, which would be C major.
  for (const auto& [bytes, key] : std::vector<std::pair<std::string, int32_t>>{
           {"HISCORE=7\r\nKEY=-7\r\n", -7},
           {"HISCORE=7\r\nKEY=7\r\n", 7},
           {"HISCORE=7\r\nKEY=8\r\n", NO_KEY},
           {"HISCORE=7\r\nKEY=-8\r\n", NO_KEY},
           {"HISCORE=7\r\nKEY=\r\n", NO_KEY},
           {"HISCORE=7\r\nKEY=--1\r\n", NO_KEY},
           {"HISCORE=7\r\nKEY=12\r\n", NO_KEY},
       }) {
    SCOPED_TRACE(bytes);
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    program::start();
    EXPECT_EQ(running().appState.key(), key);
    EXPECT_EQ(running().appState.highScore(), 7);
  }
}

}  // namespace
