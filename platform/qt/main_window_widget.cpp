#include "platform/qt/main_window_widget.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/qt/opaque_image.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

MainWindowWidget* theWindow = nullptr;
std::function<void(int)> commandObserver;

constexpr int CLIENT_WIDTH = 780;
// How long a key's release waits for an auto-repeat's press to show it was one.
constexpr int RELEASE_WAIT_MS = 30;
constexpr int CLIENT_HEIGHT = 456;

intptr_t pointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return packPoint(p.x(), p.y());
}

// The keys that play, by their place: the X keycodes (evdev's, on X11 and
// Wayland alike) of a US keyboard's keys, so that the piano rows stay where
// they are on any layout, AZERTY and JIS included.
struct PlacedKey {
  quint32 scanCode;
  int virtualKey;
};
constexpr PlacedKey PLACED_KEYS[] = {
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'},
    {47, VK_OEM_1}, {48, VK_OEM_7}, {25, 'W'}, {26, 'E'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {32, 'O'},
    {33, 'P'}, {52, 'Z'}, {53, 'X'},
};

bool keycodesAreEvdev() {
  const QString name = QGuiApplication::platformName();
  return name == "xcb" || name.startsWith("wayland");
}

// The keys that give commands, found by what they mean rather than where
// they are: Space, Enter, Escape, Backspace, F1 and the few digits and
// letters the program's commands use. Any other key gives 0.
int commandKeyOf(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_F1: return VK_F1;
    case Qt::Key_1: return '1';
    case Qt::Key_2: return '2';
    case Qt::Key_3: return '3';
    case Qt::Key_R: return 'R';
    case Qt::Key_M: return 'M';
    default: return 0;
  }
}

// The virtual key code of a key that may play or give a command, 0 for any
// other key.
int virtualKeyOf(const QKeyEvent* event) {
  if (keycodesAreEvdev() && event->nativeScanCode() != 0) {
    for (const PlacedKey& key : PLACED_KEYS)
      if (key.scanCode == event->nativeScanCode()) return key.virtualKey;
    return commandKeyOf(event);
  }
  // Without keycodes (the offscreen platform), the key's own meaning.
  const int key = event->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key == Qt::Key_Semicolon) return VK_OEM_1;
  if (key == Qt::Key_Apostrophe) return VK_OEM_7;
  return commandKeyOf(event);
}

// Keys with Ctrl, Alt or Meta are shortcuts and never play; their releases
// still count, so that a key pressed before the modifier is let go.
bool isShortcut(const QKeyEvent* event) {
  return (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

MainWindowWidget* mainWindow() { return theWindow; }

void sendCommand(int commandId) {
  if (commandObserver) commandObserver(commandId);
  windowProc(WM_COMMAND, uintptr_t(commandId) & 0xFFFF, 0);
}

void setCommandObserver(std::function<void(int)> observer) { commandObserver = std::move(observer); }

MainWindowWidget::MainWindowWidget() {
  theWindow = this;
  setWindowTitle("Velanti");
  // A title bar and a fixed frame, without close, minimise or maximise boxes.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // The computer keyboard plays; the toolbar's buttons never take the focus.
  setFocusPolicy(Qt::StrongFocus);
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  clock.start();
  connect(&timer, &QTimer::timeout, this, &MainWindowWidget::onTimerDue);
  addMenuShortcuts(*this);
}

MainWindowWidget::~MainWindowWidget() {
  if (theWindow == this) theWindow = nullptr;
}

void MainWindowWidget::armTimer(int intervalMs) {
  // Armed from a tick, the new interval counts from when that tick was due.
  intervalNs = qint64(intervalMs) * 1000000;
  nextDueNs = (inTick ? tickDueNs : clock.nsecsElapsed()) + intervalNs;
  timerArmed = true;
  scheduleNextTick();
}

void MainWindowWidget::disarmTimer() {
  timerArmed = false;
  timer.stop();
}

void MainWindowWidget::scheduleNextTick() {
  const qint64 remainingNs = std::max<qint64>(0, nextDueNs - clock.nsecsElapsed());
  // Rounded up: a tick may come a little late but never early.
  timer.start(int((remainingNs + 999999) / 1000000));
}

void MainWindowWidget::onTimerDue() {
  if (!timerArmed) return;
  tickDueNs = nextDueNs;
  nextDueNs = tickDueNs + intervalNs;  // periodic unless the tick re-arms it
  inTick = true;
  windowProc(WM_TIMER, TIMER_MAIN, 0);
  inTick = false;
  if (timerArmed && !timer.isActive()) scheduleNextTick();
}

void MainWindowWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    PaintRequest request{r.left(), r.top(), r.right() + 1, r.bottom() + 1, &painter};
    windowProc(WM_PAINT, 0, reinterpret_cast<intptr_t>(&request));
  }
}

void MainWindowWidget::resizeEvent(QResizeEvent*) { windowProc(WM_SIZE, 0, 0); }

void MainWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  const uintptr_t flags = (event->buttons() & Qt::LeftButton) ? 0x0001 : 0;
  windowProc(WM_MOUSEMOVE, flags, pointOf(event));
}

void MainWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) windowProc(WM_LBUTTONDOWN, 0x0001, pointOf(event));
  if (event->button() == Qt::RightButton) windowProc(WM_RBUTTONDOWN, 0x0002, pointOf(event));
}

void MainWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) windowProc(WM_LBUTTONUP, 0, pointOf(event));
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
  // The window manager's close takes the exit command's path: unsaved notes
  // of an open file asked about, settings saved, code 0.
  event->ignore();
  windowProc(WM_CLOSE, 0, 0);
}

void MainWindowWidget::keyPressEvent(QKeyEvent* event) {
  const int key = isShortcut(event) ? 0 : virtualKeyOf(event);
  if (key == 0) return QWidget::keyPressEvent(event);
  const auto pending = pendingReleases.find(key);
  if (pending != pendingReleases.end()) {
    // A release and a press of one key at one instant are an auto-repeat
    // that was not recognised as one: the key never went up.
    const bool repeat = pending->second == event->timestamp();
    pendingReleases.erase(pending);
    if (repeat) return;
    windowProc(WM_KEYUP, uintptr_t(key), 0);
  }
  windowProc(WM_KEYDOWN, uintptr_t(key), event->isAutoRepeat() ? KEY_WAS_DOWN : 0);
}

void MainWindowWidget::keyReleaseEvent(QKeyEvent* event) {
  const int key = virtualKeyOf(event);
  if (key == 0) return QWidget::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  // Qt tells an auto-repeat's release from the key's own by the press that
  // follows it at once, which a loaded machine may not have read yet; the
  // release waits a moment for it (see keyPressEvent).
  pendingReleases[key] = event->timestamp();
  QTimer::singleShot(RELEASE_WAIT_MS, this, [this, key, stamp = event->timestamp()] {
    const auto pending = pendingReleases.find(key);
    if (pending == pendingReleases.end() || pending->second != stamp) return;
    pendingReleases.erase(pending);
    windowProc(WM_KEYUP, uintptr_t(key), 0);
  });
}

void MainWindowWidget::focusOutEvent(QFocusEvent* event) {
  // The keys' releases now go to the menu, a dialog or another window.
  pendingReleases.clear();
  windowProc(WM_KILLFOCUS, 0, 0);
  QWidget::focusOutEvent(event);
}

void armTimer(uint32_t intervalMs) {
  if (theWindow) theWindow->armTimer(int(intervalMs));
}

void disarmTimer() {
  if (theWindow) theWindow->disarmTimer();
}

void setClientSize(int width, int height) {
  if (theWindow) theWindow->setFixedSize(width, height);
}

void invalidate(const Rect& rect) {
  if (theWindow) theWindow->update(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

void paintFromBuffer(void* paintContext, const Image& source, const Rect& rect) {
  if (source.empty() || !paintContext) return;
  // Only the area being painted is copied, into an image kept from paint to
  // paint, so that a small update costs little.
  static QImage shownArea;
  const QRect r = QRect(rect.left, rect.top, rect.width(), rect.height()) & QRect(0, 0, source.width, source.height);
  if (r.isEmpty()) return;
  copyOpaque(source, r, shownArea);
  static_cast<QPainter*>(paintContext)->drawImage(r.topLeft(), shownArea);
}

}  // namespace platform
