// Work that would hold the window (reading a large file) on a thread of its
// own, its result handed back to the main thread through the event loop.
#include <QCoreApplication>
#include <QMetaObject>
#include <thread>
#include <utility>

#include "platform/platform.h"
#include "platform/sound/exit_state.h"

namespace platform {

void runOffMainThread(std::function<void()> work, std::function<void()> done) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    work();
    done();
    return;
  }
  // Detached: the exit never waits for it, and the process ends it. The
  // application lives until then (the process ends before it is destroyed).
  std::thread([app, work = std::move(work), done = std::move(done)]() mutable {
    // A logout's signal belongs to the main thread, which saves.
    blockExitSignalsOnThisThread();
    work();
    QMetaObject::invokeMethod(app, std::move(done), Qt::QueuedConnection);
  }).detach();
}

}  // namespace platform
