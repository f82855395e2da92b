#include "platform/qt/application.h"

#include <QApplication>
#include <memory>
#include <optional>

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/qt/command_line.h"
#include "platform/qt/exit_signals.h"
#include "platform/qt/fonts.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

std::unique_ptr<MainWindowWidget> theMainWindow;

}  // namespace

void startUp() {
  installJapaneseFonts();
  QApplication::setWindowIcon(programIcon());
  // The dialogs and the help window never end the program by closing: only
  // the exit path does.
  QApplication::setQuitOnLastWindowClosed(false);
  theMainWindow = std::make_unique<MainWindowWidget>();
  // The create event, then the first size event, before anything is shown.
  windowProc(WM_CREATE, 0, 0);
  windowProc(WM_SIZE, 0, 0);
  if (registeredShell().createToolbar) registeredShell().createToolbar();
  theMainWindow->show();
}

void shutDown() { theMainWindow.reset(); }

int runApplication(int argc, char** argv) {
  if (const std::optional<int> exitStatus = readCommandLine(argc, argv)) return *exitStatus;
  // The application name is the window's class (WM_CLASS) on X11, the desktop
  // file name its app id elsewhere: both match the desktop entry.
  QCoreApplication::setApplicationName(APPLICATION_ID);
  QCoreApplication::setApplicationVersion(VELANTI_VERSION);
  QGuiApplication::setDesktopFileName(APPLICATION_ID);
  QApplication app(argc, argv);
  watchExitSignals([] { windowProc(WM_DESTROY, EXIT_ON_SIGNAL, 0); });
  startUp();
  const int exitCode = app.exec();
  shutDown();
  return exitCode;
}

void postQuit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
