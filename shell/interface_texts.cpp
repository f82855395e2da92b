#include "shell/interface_texts.h"

#include <cstdlib>
#include <string>

#include "base/interface_language.h"
#include "base/translation.h"
#include "platform/platform.h"
#include "view/main_view.h"
#include "view/key_names.h"

namespace {

int32_t choice = AutomaticLanguage;

bool hasCatalogue(const std::string& code) { return !platform::catalogueBytes(code).empty(); }

std::string languageToUse() {
  const char* chosen = chosenLanguageCode(choice);
  if (*chosen != '\0') return chosen;
  return desktopLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"), hasCatalogue);
}

}  // namespace

int32_t chosenLanguage() { return choice; }

void chooseLanguage(MainView& view, int32_t chosen) {
  choice = *chosenLanguageCode(chosen) != '\0' ? chosen : AutomaticLanguage;
  const std::string code = languageToUse();
  if (code == SOURCE_LANGUAGE)
    useSourceTexts();
  else
    useCatalogue(code, platform::catalogueBytes(code));
  // Tooltips, the menu and every dialog read their texts as they are shown:
  // nothing open needs its texts set again but the toolbar buttons' names,
  // which assistive technology reads unshown. The help page and the keys'
  // solfege names are the language's own: a learner who reads no Japanese
  // gets the English page and Do Re Mi in Latin letters.
  platform::setHelpLanguage(languageInUse());
  platform::nameToolbarButtons();
  view.setSolfegeScript(code == SOURCE_LANGUAGE ? SolfegeScript::Katakana : SolfegeScript::Latin);
}

const char* languageInUse() {
  return catalogueLanguage().empty() ? SOURCE_LANGUAGE : catalogueLanguage().c_str();
}
