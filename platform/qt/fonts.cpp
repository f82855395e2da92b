#include "platform/qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace platform {

namespace {

const QString JAPANESE_FAMILY = QStringLiteral("IPAPGothic");
// The family the dialog templates name.
const QString TEMPLATE_FAMILY = QStringLiteral("ＭＳ Ｐゴシック");
// The menus' and tooltips' size: 9 points on a 96-dpi screen.
constexpr int UI_PIXEL_SIZE = 12;

}  // namespace

void installJapaneseFonts() {
  QFont::insertSubstitution(TEMPLATE_FAMILY, JAPANESE_FAMILY);
  const QString systemFamily = QApplication::font().family();
  if (systemFamily != JAPANESE_FAMILY) QFont::insertSubstitution(systemFamily, JAPANESE_FAMILY);
  QFont uiFont(JAPANESE_FAMILY);
  uiFont.setPixelSize(UI_PIXEL_SIZE);
  QApplication::setFont(uiFont);
}

QFont dialogFont(const QJsonObject& fontSpec) {
  QFont font(fontSpec.value("face").toString(TEMPLATE_FAMILY));
  const int points = fontSpec.value("points").toInt(9);
  font.setPixelSize((points * 96 + 36) / 72);
  return font;
}

}  // namespace platform
