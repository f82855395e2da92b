// Fonts for the Japanese texts of the tooltips, the menu, the dialogs and
// the help page.
#pragma once

#include <QFont>
#include <QJsonObject>

namespace platform {

// Maps the dialogs' font to IPA P Gothic and makes it the fallback of every
// family the program uses, so that no Japanese text shows as empty boxes.
void installJapaneseFonts();

// The font a dialog template names ({"face", "points"}), in pixels as a
// 96-dpi screen sizes it, so that dialog units give the same layout anywhere.
QFont dialogFont(const QJsonObject& fontSpec);

}  // namespace platform
