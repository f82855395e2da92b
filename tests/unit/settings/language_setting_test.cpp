// The interface's language in vk.ini: LANGUAGE= last, only when the menu has
// chosen one, read back at the next start; anything else reads as automatic.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/interface_language.h"
#include "base/translation.h"
#include "shell/interface_texts.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"
#include "view/key_names.h"

namespace {

// Checks the interface language from the menu command to vk.ini and the next start, and what
// follows it: the translated texts, the help page and the script of the solfege names. The
// automatic choice is resolved from the environment, so the fixture first makes that a Japanese
// desktop. LANGUAGE, LC_ALL and LC_MESSAGES are unset because they outrank LANG. The environment
// belongs to the process and outlives a restart, so setting it again before each test also undoes
// the English desktop one of them sets up.
struct LanguageSetting : ::testing::Test {
  void SetUp() override {
    // A Japanese desktop, whatever the machine's is.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    program::restart();
    // The texts in use are put back as well, so that a test ending in English does not hand its
    // translations to the next.
    useSourceTexts();
  }
};

TEST_F(LanguageSetting, AChosenLanguageIsKeptLastAndSpokenFromTheNextStart) {
  struct Case {
    int commandId;
    int32_t choice;
    std::string bytes;
    const char* wholeNote;
  };
  // The Japanese words are the source texts themselves, so automatic and Japanese look alike on
  // this desktop and differ just in the file's line and the stored choice.
  const Case cases[] = {
      {CMD_MENU_LANGUAGE_AUTO, AutomaticLanguage, "VOLUME=50\r\nHISCORE=\r\n", "全音符"},
      {CMD_MENU_LANGUAGE_JAPANESE, JapaneseLanguage, "VOLUME=50\r\nHISCORE=\r\nLANGUAGE=ja\r\n", "全音符"},
      {CMD_MENU_LANGUAGE_ENGLISH, EnglishLanguage, "VOLUME=50\r\nHISCORE=\r\nLANGUAGE=en\r\n", "Whole note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    program::start();
    running().midiOut.setVolume(50);
    program::command(c.commandId);
    // At once, before any restart.
    EXPECT_STREQ(translated("全音符"), c.wholeNote);
    EXPECT_TRUE(menuItemState(running(), c.commandId).checked);
    program::exit();
    EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), c.bytes);
    // Drops the translation still loaded from the menu command. Without this the check after the
    // start could pass on leftover English, even if LANGUAGE=en had not been read.
    useSourceTexts();
    program::start();
    EXPECT_EQ(chosenLanguage(), c.choice);
    EXPECT_STREQ(translated("全音符"), c.wholeNote);
  }
}

TEST_F(LanguageSetting, BackToAutomaticTheFileIsAsItWasAndTheDesktopDecides) {
  program::start();
  running().midiOut.setVolume(50);
  program::command(CMD_MENU_LANGUAGE_ENGLISH);
  program::command(CMD_MENU_LANGUAGE_AUTO);
  EXPECT_STREQ(translated("全音符"), "全音符");
  program::exit();
  EXPECT_EQ(fileBytes(SETTINGS_FILE_NAME), "VOLUME=50\r\nHISCORE=\r\n");
  // Automatic on an English desktop.
  ::setenv("LANG", "en_US.UTF-8", 1);
  // Nothing in the file names a language now, so the English text can come from LANG alone. The
  // choice itself must stay automatic and not turn into English.
  program::start();
  EXPECT_EQ(chosenLanguage(), AutomaticLanguage);
  EXPECT_STREQ(translated("全音符"), "Whole note");
  EXPECT_EQ(std::string(languageInUse()), "en");
}

TEST_F(LanguageSetting, TheHelpPageAndTheKeysSolfegeNamesFollowTheLanguage) {
  struct Case {
    int commandId;
    const char* help;
    SolfegeScript script;
  };
  // English comes again before automatic, so that the last step has to change the page and the
  // script back, where coming from Japanese it would show nothing.
  const Case cases[] = {
      {CMD_MENU_LANGUAGE_ENGLISH, "en", SolfegeScript::Latin},
      {CMD_MENU_LANGUAGE_JAPANESE, "ja", SolfegeScript::Katakana},
      {CMD_MENU_LANGUAGE_ENGLISH, "en", SolfegeScript::Latin},
      // Automatic on this Japanese desktop.
      {CMD_MENU_LANGUAGE_AUTO, "ja", SolfegeScript::Katakana},
  };
  program::start();
  EXPECT_EQ(program::log().helpLanguages, std::vector<std::string>{"ja"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    program::command(c.commandId);
    // Calling back() on an empty vector is undefined, so the test stops here if no help page was
    // logged.
    ASSERT_FALSE(program::log().helpLanguages.empty());
    EXPECT_EQ(program::log().helpLanguages.back(), c.help);
    EXPECT_EQ(running().mainView.solfegeScript(), c.script);
  }
}

TEST_F(LanguageSetting, AValueOfNoLanguageReadsAsAutomatic) {
  // A longer word that begins with a known code is not taken for it. In the last file the later
  // line wins: xx sets the choice back to automatic although en was read before it.
  const char* files[] = {"HISCORE=7\r\nLANGUAGE=fr\r\n", "HISCORE=7\r\nLANGUAGE=\r\n",
                         "HISCORE=7\r\nLANGUAGE=english\r\n", "HISCORE=7\r\nLANGUAGE=en\r\nLANGUAGE=xx\r\n"};
  for (const char* bytes : files) {
    SCOPED_TRACE(bytes);
    program::restart();
    setFileBytes(SETTINGS_FILE_NAME, bytes);
    program::start();
    EXPECT_EQ(chosenLanguage(), AutomaticLanguage);
    EXPECT_EQ(running().appState.highScore(), 7);
    EXPECT_STREQ(translated("全音符"), "全音符");
  }
}

TEST_F(LanguageSetting, ComesAfterEveryOtherKeyAndMayStartAFileOfSettings) {
  // The two texts are composed from the same aids and folder, so the language line must be the
  // whole difference and must stand at the end.
  const std::string text =
      composeSettings(50, 7, {SolfegeNames, true, BassClef, NoteSpan{2, 9}}, "/music", EnglishLanguage);
  const std::string withoutLanguage = composeSettings(50, 7, {SolfegeNames, true, BassClef, NoteSpan{2, 9}}, "/music");
  EXPECT_EQ(text, withoutLanguage + "LANGUAGE=en\r\n");
  // The key is one of the file's: a link to such a file is written through.
  setFileBytes(SETTINGS_FILE_NAME, "LANGUAGE=ja\r\n");
  // The check takes an open descriptor and not a path, and a file with LANGUAGE= as its single
  // line has to count as settings.
  const int fd = ::open(SETTINGS_FILE_NAME, O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(holdsSettings(fd));
  ::close(fd);
  program::start();
  EXPECT_EQ(chosenLanguage(), JapaneseLanguage);
}

}  // namespace
