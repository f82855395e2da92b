// The desktop's language from the environment, as gettext reads it.
#include <gtest/gtest.h>

#include "base/interface_language.h"

namespace {

// Stands in for the installed catalogues. It has no "ja", so a Japanese result must come from
// desktopLanguage itself, and it has "pt_BR" without "pt", which is why pt_PT ends in English.
bool hasCatalogue(const std::string& code) { return code == "en" || code == "pt_BR" || code == "de"; }

TEST(DesktopLanguage, TheFirstSetVariableDecides) {
  struct Case {
    // A null pointer is an unset variable and "" one set to nothing; both are passed over. An
    // empty LC_ALL thus lets LC_MESSAGES decide, and an empty entry inside LANGUAGE, as in
    // "fr::ja_JP", is skipped. Once LANGUAGE names languages, the others are no longer asked:
    // "fr:it" gives English although LANG is Japanese.
    const char *language, *lcAll, *lcMessages, *lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "ja"},
      {"", "", "", "", "ja"},
      {nullptr, nullptr, nullptr, "C", "ja"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "ja"},
      {nullptr, nullptr, nullptr, "POSIX", "ja"},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, nullptr, "ja", "ja"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8@euro", "en"},
      // A language without a catalogue reads English.
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "de_AT.UTF-8", "de"},
      // The country's own catalogue before the language's.
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
      {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "en"},
      // LC_ALL over LC_MESSAGES over LANG, whatever they say.
      {nullptr, "C", "en_US.UTF-8", "en_US.UTF-8", "ja"},
      {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja"},
      {nullptr, "", "en_US.UTF-8", "ja_JP.UTF-8", "en"},
      // LANGUAGE over them all, its first usable entry winning.
      {"en", "ja_JP.UTF-8", nullptr, "ja_JP.UTF-8", "en"},
      {"ja:en", nullptr, nullptr, "en_US.UTF-8", "ja"},
      {"fr:de:en", nullptr, nullptr, "C", "de"},
      {"fr::ja_JP", nullptr, nullptr, nullptr, "ja"},
      {"fr:it", nullptr, nullptr, "ja_JP.UTF-8", "en"},
  };
  // The dash keeps an unset variable apart from an empty one in the failure message.
  for (const Case& c : cases)
    EXPECT_EQ(desktopLanguage(c.language, c.lcAll, c.lcMessages, c.lang, hasCatalogue), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(DesktopLanguage, TheMenuChoicesAndTheirCodes) {
  EXPECT_STREQ(chosenLanguageCode(AutomaticLanguage), "");
  EXPECT_STREQ(chosenLanguageCode(JapaneseLanguage), "ja");
  EXPECT_STREQ(chosenLanguageCode(EnglishLanguage), "en");
  // A number outside the menu's choices gives the same empty code as the automatic choice.
  EXPECT_STREQ(chosenLanguageCode(7), "");
  // The automatic choice is left out because its code is empty; the next loop covers that way
  // back.
  for (int32_t choice : {JapaneseLanguage, EnglishLanguage}) EXPECT_EQ(languageOfCode(chosenLanguageCode(choice)), choice);
  // Codes are matched exactly: another case, an added country or a trailing newline makes the code
  // unknown, and unknown codes fall back to automatic.
  for (const char* unknown : {"", "EN", "en_US", "fr", "ja\n"}) EXPECT_EQ(languageOfCode(unknown), AutomaticLanguage) << unknown;
}

}  // namespace
