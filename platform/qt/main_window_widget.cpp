#include "platform/qt/main_window_widget.h"

#include <algorithm>
#include <optional>

#include <QCloseEvent>
#include <QCursor>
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

Point pointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

void deliverPointer(PointerAction action, const QMouseEvent* event, bool leftHeld) {
  if (shell().pointer) shell().pointer({action, pointOf(event), leftHeld});
}

void deliverKey(KeyAction action, Key key, bool repeat = false, char letter = 0) {
  if (shell().key) shell().key({action, key, repeat, letter});
}

// The letter the key types on the desktop's layout, 0 for none.
char letterOf(const QKeyEvent* event) {
  const int key = event->key();
  return key >= Qt::Key_A && key <= Qt::Key_Z ? char('A' + (key - Qt::Key_A)) : 0;
}

// The keys that play, by their place: the X keycodes (evdev's, on X11 and
// Wayland alike) of a US keyboard's keys, so that the piano rows stay where
// they are on any layout, AZERTY and JIS included.
struct PlacedKey {
  quint32 scanCode;
  Key key;
};
constexpr PlacedKey PLACED_KEYS[] = {
    {38, Key::A}, {39, Key::S},         {40, Key::D},          {41, Key::F}, {42, Key::G}, {43, Key::H},
    {44, Key::J}, {45, Key::K},         {46, Key::L},          {47, Key::Semicolon},       {48, Key::Apostrophe},
    {25, Key::W}, {26, Key::E},         {28, Key::T},          {29, Key::Y}, {30, Key::U}, {32, Key::O},
    {33, Key::P}, {52, Key::Z},         {53, Key::X},
};

bool keycodesAreEvdev() {
  const QString name = QGuiApplication::platformName();
  return name == "xcb" || name.startsWith("wayland");
}

// The keys that give commands, found by what they mean rather than where
// they are: Space, Enter, Escape, Backspace, Delete, F1, the arrows and the
// few digits and letters the program's commands use. Any other key gives
// Key::None.
Key commandKeyOf(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_F1: return Key::F1;
    case Qt::Key_1: return Key::Digit1;
    case Qt::Key_2: return Key::Digit2;
    case Qt::Key_3: return Key::Digit3;
    case Qt::Key_4: return Key::Digit4;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_R: return Key::R;
    case Qt::Key_M: return Key::M;
    default: return Key::None;
  }
}

// The key that may play or give a command, Key::None for any other key.
Key keyOf(const QKeyEvent* event) {
  if (keycodesAreEvdev() && event->nativeScanCode() != 0) {
    for (const PlacedKey& placed : PLACED_KEYS)
      if (placed.scanCode == event->nativeScanCode()) return placed.key;
    return commandKeyOf(event);
  }
  // Without keycodes (the offscreen platform), the key's own meaning.
  const int key = event->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return Key(uint8_t(Key::A) + (key - Qt::Key_A));
  if (key == Qt::Key_Semicolon) return Key::Semicolon;
  if (key == Qt::Key_Apostrophe) return Key::Apostrophe;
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
  if (shell().command) shell().command(Command(commandId));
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
  if (shell().timer) shell().timer();
  inTick = false;
  if (timerArmed && !timer.isActive()) scheduleNextTick();
}

void MainWindowWidget::paintEvent(QPaintEvent* event) {
  Painter painter(this);
  if (!shell().paint) return;
  for (const QRect& r : event->region()) shell().paint(painter, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

void MainWindowWidget::resizeEvent(QResizeEvent*) {
  if (shell().size) shell().size();
}

void MainWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  deliverPointer(PointerAction::Move, event, (event->buttons() & Qt::LeftButton) != 0);
}

void MainWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) deliverPointer(PointerAction::LeftPress, event, true);
  if (event->button() == Qt::RightButton) deliverPointer(PointerAction::RightPress, event, false);
}

void MainWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) deliverPointer(PointerAction::LeftRelease, event, false);
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
  // The window manager's close takes the exit command's path: unsaved notes
  // of an open file asked about, settings saved, code 0.
  event->ignore();
  if (shell().close) shell().close(CloseReason::WindowManager);
}

namespace {

// The keys that open the menu where no pointer is used: the Menu key, and
// Shift+F10 of keyboards without one.
bool asksForMenu(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Menu) return modifiers == Qt::NoModifier;
  return event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
}

std::optional<Point> pointerOver(const QWidget& window) {
  const QPoint at = window.mapFromGlobal(QCursor::pos());
  if (!window.rect().contains(at) || !window.underMouse()) return std::nullopt;
  return Point{at.x(), at.y()};
}

}  // namespace

void MainWindowWidget::keyPressEvent(QKeyEvent* event) {
  if (asksForMenu(event)) {
    if (!event->isAutoRepeat() && shell().menuKey) shell().menuKey(pointerOver(*this));
    return;
  }
  const Key key = isShortcut(event) ? Key::None : keyOf(event);
  const char letter = isShortcut(event) ? 0 : letterOf(event);
  if (key == Key::None) {
    // A letter that neither plays nor commands may still name a note.
    if (letter != 0) return deliverKey(KeyAction::Press, Key::None, event->isAutoRepeat(), letter);
    return QWidget::keyPressEvent(event);
  }
  const auto pending = pendingReleases.find(key);
  if (pending != pendingReleases.end()) {
    // A release and a press of one key at one instant are an auto-repeat
    // that was not recognised as one: the key never went up.
    const bool repeat = pending->second == event->timestamp();
    pendingReleases.erase(pending);
    if (repeat) return;
    deliverKey(KeyAction::Release, key);
  }
  deliverKey(KeyAction::Press, key, event->isAutoRepeat(), letter);
}

bool MainWindowWidget::event(QEvent* event) {
  // A key the program takes before a menu item's shortcut is offered to it
  // as a key press instead.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const Key key = isShortcut(keyEvent) ? Key::None : keyOf(keyEvent);
    if (key != Key::None && shell().keyBeforeShortcut && shell().keyBeforeShortcut(key)) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void MainWindowWidget::keyReleaseEvent(QKeyEvent* event) {
  const Key key = keyOf(event);
  if (key == Key::None) return QWidget::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  // Qt tells an auto-repeat's release from the key's own by the press that
  // follows it at once, which a loaded machine may not have read yet; the
  // release waits a moment for it (see keyPressEvent).
  pendingReleases[key] = event->timestamp();
  QTimer::singleShot(RELEASE_WAIT_MS, this, [this, key, stamp = event->timestamp()] {
    const auto pending = pendingReleases.find(key);
    if (pending == pendingReleases.end() || pending->second != stamp) return;
    pendingReleases.erase(pending);
    deliverKey(KeyAction::Release, key);
  });
}

void MainWindowWidget::focusOutEvent(QFocusEvent* event) {
  // The keys' releases now go to the menu, a dialog or another window.
  pendingReleases.clear();
  if (shell().keyboardLost) shell().keyboardLost();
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

void paintFromBuffer(Painter& painter, const Image& source, const Rect& rect) {
  if (source.empty()) return;
  // Kept from paint to paint, one band high: a small update costs little, and
  // the first paint of the whole window no more.
  static QImage band;
  drawOpaque(painter.qt, source, QRect(rect.left, rect.top, rect.width(), rect.height()), band);
}

}  // namespace platform
