// Which language the interface speaks: chosen from the menu, or the
// desktop's when left automatic.
#pragma once

#include <cstdint>
#include <string>

enum InterfaceLanguage : int32_t { AutomaticLanguage = 0, JapaneseLanguage = 1, EnglishLanguage = 2 };

// The source texts' language, which needs no catalogue.
constexpr const char* SOURCE_LANGUAGE = "ja";
// The language for a desktop whose language has no catalogue.
constexpr const char* FALLBACK_LANGUAGE = "en";

// The desktop's language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG (null
// or empty: unset), the first set one deciding: Japanese for Japanese and for
// the C and POSIX locales, a language whose catalogue exists (`hasCatalogue`,
// asked "pt_BR" before "pt"), English for any other. LANGUAGE may list
// several, the first that is Japanese or has a catalogue winning.
std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang,
                            bool (*hasCatalogue)(const std::string& code));

// The language code a menu choice stands for; empty for automatic.
const char* chosenLanguageCode(int32_t choice);
// The choice a code written in vk.ini stands for; automatic for any other.
int32_t languageOfCode(const std::string& code);
