// Draws every bitmap resource of the program and writes them as PNG files
// into the folder named on the command line, and the desktop's icons at
// every size into its icons/hicolor tree:
//   draw_bitmaps resources
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

#include "pictures.h"

namespace {

enum class Storage { Mono, SixteenColours, Rgb };

struct Resource {
  const char* name;
  Storage storage;
  std::function<QImage()> draw;
};

// The sizes of the hicolor theme the desktop asks for, from the panel to
// the software centre.
constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
constexpr const char* DESKTOP_ICON_NAME = "org.velanti.Velanti";
constexpr int WINDOW_ICON_SIZE = 32;

bool write(const Resource& resource, const QDir& folder) {
  const QImage image = resource.draw();
  const QString path = folder.filePath(QString::fromLatin1(resource.name) + ".png");
  if (!QDir().mkpath(QFileInfo(path).path())) {
    std::fprintf(stderr, "draw_bitmaps: cannot make the folder of %s\n", path.toLocal8Bit().constData());
    return false;
  }
  switch (resource.storage) {
    case Storage::Mono: return art::saveMono(image, path);
    case Storage::SixteenColours: return art::saveSixteenColours(image, path);
    case Storage::Rgb: return art::saveRgb(image, path);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_bitmaps <output folder>\n");
    return 2;
  }
  // QPainter on QImage needs the Gui module's fonts and raster engine only.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "draw_bitmaps: no folder %s\n", argv[1]);
    return 2;
  }
  const Resource resources[] = {
      {"IDB_STUFF", Storage::Mono, art::drawStaff},
      {"IDB_CLEF_G", Storage::Mono, art::drawClef},
      {"IDB_CLEF_F", Storage::Mono, art::drawBassClef},
      {"IDB_BRACE", Storage::Mono, art::drawBrace},
      {"IDB_NOTE", Storage::Mono, art::drawNoteCells},
      {"IDB_BLUELINE", Storage::Rgb, art::drawGuideLine},
      {"IDB_REDLINE", Storage::Rgb, art::drawCursorLine},
      {"IDB_KEYBOARD", Storage::SixteenColours, art::drawKeyboard},
      {"IDB_KEYBOARD_B", Storage::SixteenColours, art::drawKeyboardBlackPressed},
      {"IDB_KEYBOARD_W", Storage::SixteenColours, art::drawKeyboardWhitePressed},
      {"IDB_ROLL1", Storage::Rgb, [] { return art::drawRoller(art::YELLOW); }},
      {"IDB_ROLL2", Storage::Rgb, [] { return art::drawRoller(art::LIME); }},
      {"IDB_VOLUME", Storage::Rgb, art::drawVolumeTrack},
      {"IDB_KNOB", Storage::Rgb, art::drawVolumeKnob},
      {"IDB_DISP_TABLE", Storage::Mono, art::drawFont},
      {"IDB_TOOLBAR", Storage::SixteenColours, art::drawToolbar},
      {"IDI_KEYBOARD", Storage::SixteenColours, [] { return art::drawIcon(); }},
      {"IDB_KEY_NAMES", Storage::Mono, art::drawKeyNames},
      {"IDB_KEY_NAMES_LATIN", Storage::Mono, art::drawLatinSolfegeNames},
      {"IDB_ACCIDENTAL", Storage::Mono, art::drawAccidentals},
      {"IDB_BLACK_KEY_NAMES", Storage::Mono, art::drawBlackKeyNames},
  };
  bool allWritten = true;
  for (const Resource& resource : resources) allWritten = write(resource, folder) && allWritten;
  for (int size : DESKTOP_ICON_SIZES) {
    const QByteArray name = QStringLiteral("icons/hicolor/%1x%1/apps/%2").arg(size).arg(DESKTOP_ICON_NAME).toLatin1();
    // The 32 px one is the window's icon, byte for byte, as the desktop
    // shows it in the window's title and task bar too.
    const auto draw = [size] { return size == WINDOW_ICON_SIZE ? art::drawIcon() : art::drawDesktopIcon(size); };
    allWritten = write({name.constData(), Storage::SixteenColours, draw}, folder) && allWritten;
  }
  return allWritten ? 0 : 1;
}
