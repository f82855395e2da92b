/*
 * Looks up strings and the dialog and menu templates in one JSON tree, and pictures by name, all
 * from Qt's embedded resources. The tree is parsed at the first lookup and shared by later ones; a
 * missing file, section or name gives an empty value, not an error. String-table texts come out
 * translated, but templates keep their source texts, so whoever builds from them must call
 * translatedText.
 */
#include "platform/qt/ui_resources.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>

#include "base/translation.h"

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
  return translatedText(uiResources().value("strings").toObject().value(QString::number(id)).toString());
}

QString translatedText(const QString& source) {
  if (source.isEmpty()) return source;
  return QString::fromUtf8(translated(source.toUtf8().constData()));
}

QJsonObject dialogTemplate(const char* name) { return section("dialogs", name); }

QJsonObject menuTemplate(const char* name) { return section("menus", name); }

QPixmap resourcePixmap(const char* name) {
  return QPixmap(QStringLiteral(":/resources/%1.png").arg(QLatin1String(name)));
}

QIcon programIcon() {
  const QPixmap picture = resourcePixmap("IDI_KEYBOARD");
  if (picture.isNull()) return QIcon();
  QIcon icon(picture);
  // The same picture drawn at the desktop's other sizes, where embedded.
  QDirIterator sizes(":/resources/icons", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (sizes.hasNext()) {
    const QPixmap drawn(sizes.next());
    // A drawing of the main picture's own size is skipped, so that picture keeps standing for its
    // size.
    if (!drawn.isNull() && drawn.size() != picture.size()) icon.addPixmap(drawn);
  }
  return icon;
}

}  // namespace platform
