#include "platform/qt/ui_resources.h"

#include <QFile>
#include <QJsonDocument>

namespace platform {

namespace {

// Parsed once: the templates never change while the program runs.
const QJsonObject& uiResources() {
  static const QJsonObject root = [] {
    QFile file(":/resources/ui.json");
    if (!file.open(QIODevice::ReadOnly)) return QJsonObject{};
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return root;
}

QJsonObject section(const char* sectionName, const char* name) {
  return uiResources().value(QLatin1String(sectionName)).toObject().value(QLatin1String(name)).toObject();
}

}  // namespace

QString uiString(int id) {
  return uiResources().value("strings").toObject().value(QString::number(id)).toString();
}

QJsonObject dialogTemplate(const char* name) { return section("dialogs", name); }

QJsonObject menuTemplate(const char* name) { return section("menus", name); }

QPixmap resourcePixmap(const char* name) {
  return QPixmap(QStringLiteral(":/resources/%1.png").arg(QLatin1String(name)));
}

QIcon programIcon() {
  const QPixmap picture = resourcePixmap("IDI_KEYBOARD");
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace platform
