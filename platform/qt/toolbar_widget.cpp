#include "platform/qt/toolbar_widget.h"

#include <QHelpEvent>
#include <QBitmap>
#include <QImage>
#include <QToolTip>

#include "base/window_events.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

ToolbarWidget* theToolbar = nullptr;

constexpr int IMAGE_WIDTH = 30;
constexpr int IMAGE_HEIGHT = 34;
constexpr uint8_t CHECKED_BIT = 1;
constexpr uint8_t ENABLED_BIT = 4;
// The images are drawn on this face colour; like the original toolbar, the
// platform replaces it with the theme's own button face.
constexpr QRgb IMAGE_FACE = qRgb(192, 192, 192);

QPixmap buttonImage(const QPixmap& strip, int image) {
  if (strip.isNull()) {
    // Until the strip exists the buttons keep their size with no picture.
    QPixmap blank(IMAGE_WIDTH, IMAGE_HEIGHT);
    blank.fill(Qt::transparent);
    return blank;
  }
  QPixmap cut = strip.copy(IMAGE_WIDTH * image, 0, IMAGE_WIDTH, IMAGE_HEIGHT);
  cut.setMask(QBitmap::fromImage(cut.toImage().createMaskFromColor(IMAGE_FACE, Qt::MaskInColor)));
  return cut;
}

}  // namespace

ToolbarWidget* toolbarWidget() { return theToolbar; }

ToolbarWidget::ToolbarWidget(QWidget* parent, const ToolbarButtonSpec* specs, int count) : QToolBar(parent) {
  theToolbar = this;
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(IMAGE_WIDTH, IMAGE_HEIGHT));
  // A child window with its own events: presses and moves over it never
  // reach the main view, and a right press opens no menu.
  setAttribute(Qt::WA_NoMousePropagation);
  // The toolbar paints its own face over the back buffer's strip.
  setAutoFillBackground(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  addSeparator();

  const QPixmap strip = resourcePixmap("IDB_TOOLBAR");
  for (int i = 0; i < count; ++i) {
    buttons.push_back({specs[i].commandId, specs[i].state, makeButton(strip, specs[i].image)});
    const size_t index = buttons.size() - 1;
    connect(buttons[index].widget, &QToolButton::clicked, this, [this, index] { onClicked(index); });
    display(buttons[index]);
  }
  nameButtons();
  // Along the top edge of the parent, the full width of the client area.
  setGeometry(0, 0, parent->width(), sizeHint().height());
}

QToolButton* ToolbarWidget::makeButton(const QPixmap& strip, int image) {
  auto* button = new QToolButton(this);
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(IMAGE_WIDTH, IMAGE_HEIGHT));
  button->setIcon(QIcon(buttonImage(strip, image)));
  addWidget(button);
  // Raised buttons, not flat ones: the toolbar makes its buttons flat when
  // they are added, so this comes after.
  button->setAutoRaise(false);
  return button;
}

uint8_t ToolbarWidget::state(int commandId) const {
  for (const Button& b : buttons)
    if (b.commandId == commandId) return b.state;
  return 0;
}

ToolbarWidget::~ToolbarWidget() { theToolbar = nullptr; }

void ToolbarWidget::setState(int commandId, uint8_t newState) {
  for (Button& b : buttons) {
    if (b.commandId != commandId) continue;
    b.state = newState;
    display(b);
    return;
  }
}

void ToolbarWidget::display(const Button& b) {
  b.widget->setEnabled(b.state & ENABLED_BIT);
  b.widget->setChecked(b.state & CHECKED_BIT);
}

void ToolbarWidget::nameButtons() {
  // A screen reader names a button by its tooltip's words.
  for (const Button& b : buttons) b.widget->setAccessibleName(tooltipText(b.commandId));
}

QString ToolbarWidget::tooltipText(int commandId) const {
  const int32_t stringId = shell().tooltip ? shell().tooltip(commandId) : 0;
  return stringId != 0 ? uiString(stringId) : QString();
}

void ToolbarWidget::onClicked(size_t index) {
  // A click never changes a state by itself: the button's own toggle is
  // undone before the program's operations decide the new states.
  const Button& b = buttons[index];
  display(b);
  sendCommand(b.commandId);
}

bool ToolbarWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    showTooltip(static_cast<QHelpEvent*>(event));
    return true;
  }
  return QToolBar::event(event);
}

void ToolbarWidget::showTooltip(QHelpEvent* event) {
  const QWidget* under = childAt(event->pos());
  for (const Button& b : buttons) {
    if (b.widget != under) continue;
    const QString text = tooltipText(b.commandId);
    if (!text.isEmpty()) {
      QToolTip::showText(event->globalPos(), text, b.widget);
      return;
    }
    break;
  }
  QToolTip::hideText();
  event->ignore();
}

void createToolbar(const ToolbarButtonSpec* buttons, int count) {
  if (!mainWindow() || theToolbar) return;
  (new ToolbarWidget(mainWindow(), buttons, count))->show();
}

uint8_t toolbarState(int commandId) { return theToolbar ? theToolbar->state(commandId) : 0; }

void setToolbarState(int commandId, uint8_t state) {
  if (theToolbar) theToolbar->setState(commandId, state);
}

void nameToolbarButtons() {
  if (theToolbar) theToolbar->nameButtons();
}

}  // namespace platform
