#include "platform/qt/template_dialog.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "base/translation.h"
#include "base/window_events.h"
#include "platform/qt/fonts.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"

namespace platform {

namespace {

constexpr int ICON_SIZE = 32;
// A box's border and padding on both sides, as its style sheet draws them.
constexpr int BOX_SIDE_ROOM = 2 * (1 + 2);

// a * b / c rounded to the nearest, as the dialog manager scales units.
int mulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

Qt::Alignment horizontalAlignment(const QJsonObject& control) {
  const QString align = control.value("align").toString("left");
  if (align == "center") return Qt::AlignHCenter;
  if (align == "right") return Qt::AlignRight;
  return Qt::AlignLeft;
}

}  // namespace

TemplateDialog::TemplateDialog(QWidget* owner, const QJsonObject& dialogTemplate, const DialogProc& procedure)
    : QDialog(owner), proc(procedure) {
  // No close button, ever: these dialogs close only with OK, and a button in
  // the title bar that does nothing would only mislead.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (dialogTemplate.value("systemMenu").toBool()) flags |= Qt::WindowSystemMenuHint;
  setWindowFlags(flags);
  setWindowTitle(translatedText(dialogTemplate.value("caption").toString()));
  setFont(dialogFont(dialogTemplate.value("font").toObject()));

  // The base units: the average width of the 52 Latin letters and the
  // height of the font.
  const QFontMetrics metrics(font());
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX = (letters / 26 + 1) / 2;
  baseY = metrics.height();

  const QJsonArray size = dialogTemplate.value("size").toArray();
  templateSize = toPixels(0, 0, size.at(0).toInt(), size.at(1).toInt()).size();
  setFixedSize(templateSize);
  for (const QJsonValue control : dialogTemplate.value("controls").toArray()) addControl(control.toObject());
}

int TemplateDialog::neededWidth(const Control& control) const {
  QString text;
  if (auto* label = qobject_cast<QLabel*>(control.widget)) text = label->text();
  else if (auto* button = qobject_cast<QPushButton*>(control.widget)) text = button->text();
  if (text.isEmpty()) return 0;
  const QFontMetrics metrics(control.widget->font());
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest + control.sideRoom;
}

void TemplateDialog::fitTexts() {
  // The source texts were laid out with their dialogs: only a translation's
  // longer words move anything.
  if (catalogueLanguage().empty()) return;
  for (Control& c : controls) c.widget->setGeometry(c.original);
  std::vector<Control*> byLeft;
  for (Control& c : controls) byLeft.push_back(&c);
  std::stable_sort(byLeft.begin(), byLeft.end(),
                   [](const Control* a, const Control* b) { return a->original.left() < b->original.left(); });
  int rightmost = 0, templateRightmost = 0;
  for (Control* c : byLeft) {
    const int growth = neededWidth(*c) - c->original.width();
    if (growth > 0) {
      QRect grown = c->widget->geometry();
      grown.setWidth(grown.width() + growth);
      c->widget->setGeometry(grown);
      // What stands to its right on the same lines moves along.
      for (Control& other : controls) {
        const bool toTheRight = other.original.left() >= c->original.right();
        const bool sameLines = other.original.top() <= c->original.bottom() && other.original.bottom() >= c->original.top();
        if (&other != c && toTheRight && sameLines) other.widget->move(other.widget->x() + growth, other.widget->y());
      }
    }
  }
  for (const Control& c : controls) {
    rightmost = std::max(rightmost, c.widget->geometry().right());
    templateRightmost = std::max(templateRightmost, c.original.right());
  }
  const int width = std::max(templateSize.width(), rightmost + templateSize.width() - templateRightmost);
  // A control the template centres (the OK button) stays in the middle.
  for (const Control& c : controls) {
    const bool centred = std::abs(c.original.center().x() - templateSize.width() / 2) <= 2;
    if (centred && c.widget->geometry() == c.original) c.widget->move(c.original.x() + (width - templateSize.width()) / 2, c.original.y());
  }
  setFixedSize(width, templateSize.height());
}

QRect TemplateDialog::toPixels(int x, int y, int width, int height) const {
  return QRect(mulDiv(x, baseX, 4), mulDiv(y, baseY, 8), mulDiv(width, baseX, 4), mulDiv(height, baseY, 8));
}

QRect TemplateDialog::rectOf(const QJsonObject& control) const {
  const QJsonArray r = control.value("rect").toArray();
  return toPixels(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

void TemplateDialog::addControl(const QJsonObject& control) {
  const QString type = control.value("type").toString();
  const QString text = translatedText(control.value("text").toString());
  const int id = control.value("id").toInt(0);
  const QRect rect = rectOf(control);
  QWidget* widget = nullptr;
  int sideRoom = 0;

  if (type == "button") {
    auto* button = new QPushButton(text, this);
    const bool isDefault = control.value("default").toBool();
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    if (isDefault) button->setFocus();
    connect(button, &QPushButton::clicked, this, [this, id] { sendCommand(id); });
    widget = button;
    sideRoom = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  } else if (type == "icon") {
    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(ICON_SIZE, ICON_SIZE));
    // An icon control takes the icon's own size at the rectangle's corner.
    icon->setGeometry(QRect(rect.topLeft(), QSize(ICON_SIZE, ICON_SIZE)));
    controls.push_back({icon, icon->geometry(), 0});
    caption = nullptr;
    return;
  } else {
    auto* label = new QLabel(text, this);
    label->setAlignment(horizontalAlignment(control) | Qt::AlignTop);
    if (type == "box") {
      // A read-only edit box: framed, its text selectable, not editable; a
      // stop of Tab, so that a user without the mouse (or a screen reader)
      // reaches the score in it. The caption on its left names it.
      label->setStyleSheet("QLabel { border: 1px solid palette(mid); padding: 1px 2px 0px 2px; }");
      label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      label->setFocusPolicy(Qt::StrongFocus);
      if (caption && caption->geometry().top() < rect.bottom() && caption->geometry().bottom() > rect.top())
        caption->setBuddy(label);
      sideRoom = BOX_SIDE_ROOM;
    }
    widget = label;
  }
  widget->setGeometry(rect);
  controls.push_back({widget, rect, sideRoom});
  caption = type == "label" ? static_cast<QLabel*>(widget) : nullptr;
  if (id != 0) {
    items.emplace(id, widget);
    widget->setObjectName(QString("item%1").arg(id));
  }
}

void TemplateDialog::setItemText(int itemId, const QString& text) {
  auto it = items.find(itemId);
  if (it == items.end()) return;
  if (auto* label = qobject_cast<QLabel*>(it->second)) label->setText(text);
  if (auto* button = qobject_cast<QPushButton*>(it->second)) button->setText(text);
  fitTexts();
}

void TemplateDialog::sendCommand(int commandId) { proc(this, DialogEvent::Command, commandId); }

void TemplateDialog::reject() { sendCommand(IDCANCEL); }

void TemplateDialog::end(int result) {
  ended = true;
  endResult = result;
  done(result);
}

int TemplateDialog::run() {
  fitTexts();
  proc(this, DialogEvent::Init, 0);
  // A procedure that ends the dialog while it is being set up never shows it.
  if (!ended) exec();
  return endResult;
}

int runModalDialog(const char* templateName, const DialogProc& proc) {
  const QJsonObject found = dialogTemplate(templateName);
  if (found.isEmpty()) return -1;
  TemplateDialog dialog(mainWindow(), found, proc);
  return dialog.run();
}

void setDialogItemText(DialogHandle dialog, int itemId, const std::string& utf8Text) {
  static_cast<TemplateDialog*>(dialog)->setItemText(itemId, QString::fromStdString(utf8Text));
}

void endDialog(DialogHandle dialog, int result) { static_cast<TemplateDialog*>(dialog)->end(result); }

}  // namespace platform
