// The program's named resources as Qt sees them: the string table, the menu
// and dialog templates of resources/ui.json, and the program icon.
#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>
#include <QString>

namespace platform {

// The string-table text of `id` in the interface's language; empty for an
// id the table does not hold.
QString uiString(int id);

// A text of the templates in the interface's language.
QString translatedText(const QString& source);

// The template named `name` under "dialogs" or "menus"; empty when missing.
QJsonObject dialogTemplate(const char* name);
QJsonObject menuTemplate(const char* name);

// An embedded picture, :/resources/<name>.png; null when not embedded.
QPixmap resourcePixmap(const char* name);

// IDI_KEYBOARD, with the desktop's sizes of the same picture beside it; an
// empty icon while the picture is not embedded.
QIcon programIcon();

}  // namespace platform
