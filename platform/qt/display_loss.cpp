#include "platform/qt/display_loss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

using namespace std::chrono_literals;

// How long the thread that noticed the loss waits for the main thread: the
// save takes a few milliseconds, and a main thread that does not come is
// itself held by the lost connection.
constexpr auto MAIN_THREAD_DEADLINE = 1s;

QtMessageHandler previousHandler = nullptr;
void (*lossPath)() = nullptr;
// Whether the main thread has been asked to take the loss, and whether it
// has begun to: the plugin's threads may both notice it.
std::atomic<bool> lossHandedOver{false};
bool lossTaken = false;  // the main thread's

// The plugin's two last words before it calls _exit(1).
bool saysWaylandIsLost(const QString& text) {
  return text.startsWith(QLatin1String("The Wayland connection broke")) ||
         text.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// On the main thread, once, whichever way the loss reached it.
void takeLoss() {
  if (lossTaken) return;
  lossTaken = true;
  lossPath();
}

// On the plugin's other thread: the main thread is asked, and waited for;
// if the main thread notices the loss itself meanwhile, it takes it there.
void handOverLoss(QCoreApplication* app) {
  if (lossHandedOver.exchange(true)) return;
  std::mutex mutex;
  std::condition_variable ran;
  bool done = false;
  QMetaObject::invokeMethod(
      app,
      [&] {
        takeLoss();
        const std::lock_guard lock(mutex);
        done = true;
        ran.notify_one();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex);
  ran.wait_for(lock, MAIN_THREAD_DEADLINE, [&] { return done; });
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previousHandler) {
    previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (!lossPath || !app || !saysWaylandIsLost(text)) return;
  if (QThread::currentThread() == app->thread())
    takeLoss();
  else
    handOverLoss(app);
}

}  // namespace

void watchWaylandLoss(void (*onLoss)()) {
  lossPath = onLoss;
  const QtMessageHandler previous = qInstallMessageHandler(onQtMessage);
  if (previous != onQtMessage) previousHandler = previous;
}

}  // namespace platform
