#include "platform/qt/template_dialog.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "base/window_events.h"
#include "platform/qt/fonts.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"

namespace platform {

namespace {

constexpr int ICON_SIZE = 32;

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
  setWindowTitle(dialogTemplate.value("caption").toString());
  setFont(dialogFont(dialogTemplate.value("font").toObject()));

  // The base units: the average width of the 52 Latin letters and the
  // height of the font.
  const QFontMetrics metrics(font());
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX = (letters / 26 + 1) / 2;
  baseY = metrics.height();

  const QJsonArray size = dialogTemplate.value("size").toArray();
  setFixedSize(toPixels(0, 0, size.at(0).toInt(), size.at(1).toInt()).size());
  for (const QJsonValue control : dialogTemplate.value("controls").toArray()) addControl(control.toObject());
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
  const QString text = control.value("text").toString();
  const int id = control.value("id").toInt(0);
  const QRect rect = rectOf(control);
  QWidget* widget = nullptr;

  if (type == "button") {
    auto* button = new QPushButton(text, this);
    const bool isDefault = control.value("default").toBool();
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    if (isDefault) button->setFocus();
    connect(button, &QPushButton::clicked, this, [this, id] { sendCommand(id); });
    widget = button;
  } else if (type == "icon") {
    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(ICON_SIZE, ICON_SIZE));
    // An icon control takes the icon's own size at the rectangle's corner.
    icon->setGeometry(QRect(rect.topLeft(), QSize(ICON_SIZE, ICON_SIZE)));
    return;
  } else {
    auto* label = new QLabel(text, this);
    label->setAlignment(horizontalAlignment(control) | Qt::AlignTop);
    if (type == "box") {
      // A read-only edit box: framed, its text selectable, not editable.
      label->setStyleSheet("QLabel { border: 1px solid palette(mid); padding: 1px 2px 0px 2px; }");
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    widget = label;
  }
  widget->setGeometry(rect);
  if (id != 0) items.emplace(id, widget);
}

void TemplateDialog::setItemText(int itemId, const QString& text) {
  auto it = items.find(itemId);
  if (it == items.end()) return;
  if (auto* label = qobject_cast<QLabel*>(it->second)) label->setText(text);
  if (auto* button = qobject_cast<QPushButton*>(it->second)) button->setText(text);
}

void TemplateDialog::sendCommand(int commandId) { proc(this, DialogEvent::Command, commandId); }

void TemplateDialog::reject() { sendCommand(IDCANCEL); }

void TemplateDialog::end(int result) {
  ended = true;
  endResult = result;
  done(result);
}

int TemplateDialog::run() {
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
