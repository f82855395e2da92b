#include "platform/qt/ui_resources.h"

#include <QDirIterator>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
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

namespace {

// The picture files of the program's icon, IDI_KEYBOARD first, then each
// other size embedded, in the order the icon has always listed them.
struct IconFile {
  QString path;
  QSize size;
};

QList<IconFile> programIconFiles() {
  QList<IconFile> files;
  const QString main = QStringLiteral(":/resources/IDI_KEYBOARD.png");
  const QSize mainSize = QImageReader(main).size();
  if (!mainSize.isValid()) return files;
  files.append({main, mainSize});
  QDirIterator sizes(":/resources/icons", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (sizes.hasNext()) {
    const QString path = sizes.next();
    const QSize size = QImageReader(path).size();
    if (size.isValid() && size != mainSize) files.append({path, size});
  }
  return files;
}

// Every picture decoded and kept, as Qt's own engine does.
QIcon decodedIcon(const QList<IconFile>& files) {
  QIcon icon;
  for (const IconFile& file : files) icon.addPixmap(QPixmap(file.path));
  return icon;
}

// The program's icon without its pictures kept decoded: the window hands
// each size to the desktop once, and the 256-pixel one alone is 256 KiB. A
// picture of one of the files' sizes is decoded from it when asked for; any
// other size, mode or state is what Qt's own engine makes of all of them.
class ProgramIconEngine final : public QIconEngine {
 public:
  explicit ProgramIconEngine(QList<IconFile> files) : files_(std::move(files)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Not through QPixmap's loading, which keeps what it decodes in Qt's
    // pixmap cache.
    if (const IconFile* file = fileOf(size, mode, state)) return QPixmap::fromImage(QImage(file->path));
    return decodedIcon(files_).pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (fileOf(size, mode, state)) return size;
    return decodedIcon(files_).actualSize(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    decodedIcon(files_).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off)
      for (const IconFile& file : files_) sizes.append(file.size);
    return sizes;
  }
  bool isNull() override { return files_.isEmpty(); }
  QIconEngine* clone() const override { return new ProgramIconEngine(files_); }
  QString key() const override { return QStringLiteral("ProgramIconEngine"); }

 private:
  const IconFile* fileOf(const QSize& size, QIcon::Mode mode, QIcon::State state) const {
    if (mode != QIcon::Normal || state != QIcon::Off) return nullptr;
    for (const IconFile& file : files_)
      if (file.size == size) return &file;
    return nullptr;
  }

  QList<IconFile> files_;
};

}  // namespace

QIcon programIcon() {
  QList<IconFile> files = programIconFiles();
  if (files.isEmpty()) return QIcon();
  return QIcon(new ProgramIconEngine(std::move(files)));
}

}  // namespace platform
