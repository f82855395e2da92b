#include "platform/qt/application.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#if defined(VELANTI_SANITIZED) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/qt/command_line.h"
#include "platform/qt/display_loss.h"
#include "platform/qt/exit_signals.h"
#include "platform/sound/fluidsynth_synth.h"
#include "platform/qt/fonts.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

// Not owned by a static: a process ended by exit() (Qt's, when the display
// is gone) must not destroy a window while the application still lives.
MainWindowWidget* theMainWindow = nullptr;

// Once the event loop has ended: the sound fades within its deadline, and
// the process ends at once, without waiting for a thread or a driver that
// may not answer, nor running the globals' destructors.
[[noreturn]] void endProcess(int exitCode) {
  midiClose();
  std::fflush(stdout);
  std::fflush(stderr);
#if defined(VELANTI_SANITIZED) && defined(__has_feature)
#if __has_feature(address_sanitizer)
  // _Exit skips LeakSanitizer's check at the end: it is made here, with
  // every object the program keeps still reachable from where it keeps it.
  __lsan_do_leak_check();
#endif
#endif
  std::_Exit(exitCode);
}

// exit() called from inside the event loop: Qt's, when the connection to the
// X server is lost; and the Wayland plugin's word that its compositor is. The settings are saved through the exit path unless it
// has already saved them (a failed save said on standard error, as after a
// signal: there is no display for a message box), and the process ends
// before any global is destroyed under the living application.
void onExitFromInsideTheLoop() {
  if (!exitSaveIsDone() && shell().close) shell().close(CloseReason::Signal);
  endProcess(EXIT_FAILURE);
}

// The session manager asks before the session ends: the staff's changes are
// asked about where the session allows it, or kept for the next start; a
// session that ends the event loop itself still saves through the exit path.
void watchSessionEnd(QApplication& app) {
  QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    if (!shell().sessionEnding) return;
    const bool mayAsk = manager.allowsInteraction();
    const bool goOn = shell().sessionEnding(mayAsk);
    if (mayAsk) manager.release();
    if (!goOn) manager.cancel();
  });
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
    if (!exitSaveIsDone() && shell().close) shell().close(CloseReason::Signal);
  });
}

// The sound's last step waits for the window's first frame: once the paint
// that draws it has been flushed to the display (the turn of the event loop
// after it), or, when nothing paints (a window shown minimised), this long
// after the window is shown.
constexpr int FIRST_FRAME_WAIT_MS = 250;

class FirstFrameWatch : public QObject {
 public:
  explicit FirstFrameWatch(QObject* window) : QObject(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { firstFrameShown(); });
    }
    return false;
  }
};

void watchFirstFrame(QWidget& window) {
  window.installEventFilter(new FirstFrameWatch(&window));
  QTimer::singleShot(FIRST_FRAME_WAIT_MS, [] { firstFrameShown(); });
}

}  // namespace

void startUp() {
  // The sound is built on its own thread while the window comes up.
  startSound();
  installJapaneseFonts();
  QApplication::setWindowIcon(programIcon());
  // The dialogs and the help window never end the program by closing: only
  // the exit path does.
  QApplication::setQuitOnLastWindowClosed(false);
  installViewAccessibility();
  theMainWindow = new MainWindowWidget;
  // The create event, then the first size event, before anything is shown.
  if (shell().create) shell().create();
  if (shell().size) shell().size();
  if (shell().createToolbar) shell().createToolbar();
  watchFirstFrame(*theMainWindow);
  theMainWindow->show();
}

void shutDown() {
  delete theMainWindow;
  theMainWindow = nullptr;
}

void runApplication(int argc, char** argv) {
  // The application name is the window's class (WM_CLASS) on X11, the desktop
  // file name its app id elsewhere: both match the desktop entry.
  QCoreApplication::setApplicationName(APPLICATION_ID);
  QCoreApplication::setApplicationVersion(VELANTI_VERSION);
  QGuiApplication::setDesktopFileName(APPLICATION_ID);
  QApplication app(argc, argv);
  watchExitSignals([] {
    if (shell().close) shell().close(CloseReason::Signal);
  });
  startUp();
  std::atexit(onExitFromInsideTheLoop);
  watchSessionEnd(app);
  watchWaylandLoss(onExitFromInsideTheLoop);
  endProcess(app.exec());
}

void postQuit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
