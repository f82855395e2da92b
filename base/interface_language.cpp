/*
 * Picks the interface's language code from the desktop's locale settings, and converts between
 * menu choices and codes. Each locale name is stripped of its codeset, then matched against the
 * source language and the catalogues. An unmatched name comes back empty, which lets a list of
 * languages go on to its next entry.
 */
#include "base/interface_language.h"

#include <string_view>

namespace {

bool isSet(const char* value) { return value && *value; }

// A locale's name without its codeset and modifier: "pt_BR.UTF-8@euro" is "pt_BR".
std::string withoutCodeset(std::string_view locale) { return std::string(locale.substr(0, locale.find_first_of(".@"))); }

// The language one locale name stands for; empty when it has neither the
// source texts nor a catalogue.
std::string languageOfLocale(std::string_view locale, bool (*hasCatalogue)(const std::string& code)) {
  const std::string name = withoutCodeset(locale);
  if (name.empty() || name == "C" || name == "POSIX") return SOURCE_LANGUAGE;
  const std::string bare = name.substr(0, name.find('_'));
  if (bare == SOURCE_LANGUAGE) return SOURCE_LANGUAGE;
  // The full name goes first so that a regional catalogue wins: "pt_BR.UTF-8" asks for "pt_BR",
  // then for "pt".
  if (hasCatalogue && hasCatalogue(name)) return name;
  if (hasCatalogue && bare != name && hasCatalogue(bare)) return bare;
  return {};
}

}  // namespace

std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang,
                            bool (*hasCatalogue)(const std::string& code)) {
  // A set LANGUAGE settles the matter even when none of its entries match: "fr:ja" without a
  // French catalogue gives "ja", while "fr" alone gives the fallback and the locale variables are
  // not consulted.
  if (isSet(language)) {
    std::string_view list = language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      // An empty entry ("en::ja") names nothing.
      if (!entry.empty()) {
        const std::string found = languageOfLocale(entry, hasCatalogue);
        if (!found.empty()) return found;
      }
      // The last entry has no colon. Without this break, npos + 1 would wrap to 0, nothing would
      // be removed and the loop would not end.
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
    return FALLBACK_LANGUAGE;
  }
  for (const char* locale : {lcAll, lcMessages, lang}) {
    if (!isSet(locale)) continue;
    const std::string found = languageOfLocale(locale, hasCatalogue);
    return found.empty() ? FALLBACK_LANGUAGE : found;
  }
  return SOURCE_LANGUAGE;
}

const char* chosenLanguageCode(int32_t choice) {
  switch (choice) {
    case JapaneseLanguage: return SOURCE_LANGUAGE;
    case EnglishLanguage: return FALLBACK_LANGUAGE;
    default: return "";
  }
}

int32_t languageOfCode(const std::string& code) {
  if (code == SOURCE_LANGUAGE) return JapaneseLanguage;
  if (code == FALLBACK_LANGUAGE) return EnglishLanguage;
  return AutomaticLanguage;
}
