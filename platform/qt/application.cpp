#include "platform/qt/application.h"

#include <QApplication>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "shell/main_window.h"
#include "shell/program_objects.h"
#include "shell/window_events.h"

namespace platform {

int runApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  MainWindowWidget window;
  // The create event, then the first size event, before anything is shown.
  mainWindowProc(WM_CREATE, 0, 0);
  mainWindowProc(WM_SIZE, 0, 0);
  toolbar.create();
  window.show();
  return app.exec();
}

void postQuit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
