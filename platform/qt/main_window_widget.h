// The main window: a fixed 780 x 456 client area showing the back buffer,
// whose Qt events become the routing function's events.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QPainter>
#include <functional>
#include <map>

#include "base/window_events.h"

namespace platform {

// The painting context of a paint event of the main window.
class Painter {
 public:
  explicit Painter(QPaintDevice* device) : qt(device) {}
  QPainter qt;
};

class MainWindowWidget : public QWidget {
  Q_OBJECT

 public:
  MainWindowWidget();
  ~MainWindowWidget() override;

  void armTimer(int intervalMs);
  void disarmTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void onTimerDue();
  void scheduleNextTick();

  // TIMER_MAIN. Each tick is due one interval after the previous tick was
  // due, not after it ran, so that a melody's lateness does not add up from
  // tick to tick; `timer` is only the wake-up for the next due time.
  QTimer timer;
  QElapsedTimer clock;
  bool timerArmed = false;
  bool inTick = false;
  qint64 intervalNs = 0;
  qint64 nextDueNs = 0;
  qint64 tickDueNs = 0;  // when the tick being handled was due

  // Computer keys released but not yet routed, with their release's time.
  std::map<Key, quint64> pendingReleases;
};

// The one main window, or null before it exists.
MainWindowWidget* mainWindow();

// The menu's items that have a key of their own ("shortcut" in the
// template) answer it on `window` while it has the focus.
void addMenuShortcuts(QWidget& window);

// The main view's parts made visible to assistive technology (the shell's
// `viewParts`), before the window is made.
void installViewAccessibility();

// A command from a toolbar button or a menu item, handed to the shell.
void sendCommand(int commandId);

// Lets a widget test see every command the platform's controls send, just
// before it is routed; an empty function stops it.
void setCommandObserver(std::function<void(int commandId)> observer);

}  // namespace platform
