// The interface's language: the menu's choice (kept in vk.ini) or, left
// automatic, the desktop's; the catalogue it needs is put in use at once, so
// that every text shown from then on is in that language.
#pragma once

#include <cstdint>

class MainView;

// The menu's choice, an InterfaceLanguage.
int32_t chosenLanguage();
// Chooses and applies it; a value of no language counts as automatic.
void chooseLanguage(MainView& view, int32_t choice);
// The language code in use: "ja", or a catalogue's ("en").
const char* languageInUse();
