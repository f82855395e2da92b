// The right-click menu IDR_MENU_RBUTTON, built from its template: items with
// a command, separators, submenus ("items"), check items ("check": true) and
// radio items ("radio": true, one exclusive group per submenu). The logic's
// state query decides, as the menu opens, which items are greyed and marked.
#include <QActionGroup>
#include <QJsonArray>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"

namespace platform {

namespace {

void addItems(QMenu& menu, const QJsonArray& items, const MenuStateQuery& states) {
  QActionGroup* radioGroup = nullptr;
  for (const QJsonValue item : items) {
    if (item["separator"].toBool()) {
      menu.addSeparator();
      continue;
    }
    const QString text = translatedText(item["text"].toString());
    if (item["items"].isArray()) {
      QMenu* submenu = menu.addMenu(text);
      addItems(*submenu, item["items"].toArray(), states);
      continue;
    }
    const int commandId = item["command"].toInt();
    QAction* action = menu.addAction(text);
    action->setData(commandId);
    // Shown beside the item; the main window's own shortcuts send it.
    if (item["shortcut"].isString()) action->setShortcut(QKeySequence(item["shortcut"].toString()));
    const MenuItemState state = states ? states(commandId) : MenuItemState{};
    action->setEnabled(state.enabled);
    if (item["radio"].toBool()) {
      if (!radioGroup) radioGroup = new QActionGroup(&menu);
      action->setActionGroup(radioGroup);
    }
    if (item["check"].toBool() || item["radio"].toBool()) {
      action->setCheckable(true);
      action->setChecked(state.checked);
    }
  }
}

void addShortcuts(QWidget& window, const QJsonArray& items) {
  for (const QJsonValue item : items) {
    if (item["items"].isArray()) addShortcuts(window, item["items"].toArray());
    if (!item["shortcut"].isString()) continue;
    auto* shortcut = new QShortcut(QKeySequence(item["shortcut"].toString()), &window);
    const int commandId = item["command"].toInt();
    QObject::connect(shortcut, &QShortcut::activated, &window, [commandId] { sendCommand(commandId); });
  }
}

}  // namespace

void addMenuShortcuts(QWidget& window) {
  addShortcuts(window, menuTemplate("IDR_MENU_RBUTTON").value("items").toArray());
}

void showPopupMenu(int clientX, int clientY, const MenuStateQuery& states) {
  MainWindowWidget* owner = mainWindow();
  if (!owner) return;
  const QJsonObject menu = menuTemplate("IDR_MENU_RBUTTON");
  // Built afresh for every press and gone when it closes.
  QMenu popup(owner);
  popup.setObjectName("IDR_MENU_RBUTTON");
  popup.setTitle(menu.value("popup").toString());
  addItems(popup, menu.value("items").toArray(), states);

  const QAction* chosen = popup.exec(owner->mapToGlobal(QPoint(clientX, clientY)));
  if (!chosen) return;
  // The choice arrives as a command of its own, after the menu has gone; the
  // logic, not the click, decides what the item's mark becomes.
  const int commandId = chosen->data().toInt();
  QMetaObject::invokeMethod(owner, [commandId] { sendCommand(commandId); }, Qt::QueuedConnection);
}

}  // namespace platform
