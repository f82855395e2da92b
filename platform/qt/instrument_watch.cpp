/*
 * Has Qt's event loop watch the instrument input's wake-up descriptor, so that queued messages and
 * a lost input are handed to the shell's handlers. Opening the input sets up the watch first.
 */
#include "platform/qt/instrument_watch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/shell_entry.h"
#include "platform/sound/midi_input.h"

namespace platform {

namespace {

// The application's child; null again once the application is gone.
QSocketNotifier* wakeWatch = nullptr;

void deliverMessage(uint32_t packedMessage) {
  if (shell().instrument) shell().instrument({packedMessage});
}

void deliverLoss() {
  if (shell().instrumentLost) shell().instrumentLost();
}

constexpr InstrumentSink ROUTING = {deliverMessage, deliverLoss};

}  // namespace

void watchInstrumentQueue() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application nothing is set up, and a later call can still succeed; the same holds
  // for a negative descriptor.
  if (wakeWatch || !app) return;
  const int descriptor = instrumentWakeDescriptor();
  if (descriptor < 0) return;
  wakeWatch = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, app);
  QObject::connect(wakeWatch, &QSocketNotifier::activated, [] { drainInstrumentQueue(ROUTING); });
  // Deleting the application deletes its child, so the pointer must be cleared or the next call
  // would take the dead watch for a live one.
  QObject::connect(wakeWatch, &QObject::destroyed, [] { wakeWatch = nullptr; });
  // Anything queued before the watch was there.
  instrumentQueueWatched();
}

void midiInputOpen() {
  watchInstrumentQueue();
  openInstrumentInput();
}

void midiInputClose() { closeInstrumentInput(); }

}  // namespace platform
