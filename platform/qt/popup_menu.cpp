// The right-click menu IDR_MENU_RBUTTON.
#include <QJsonArray>
#include <QMenu>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/ui_resources.h"

namespace platform {

void showPopupMenu(int clientX, int clientY) {
  MainWindowWidget* owner = mainWindow();
  if (!owner) return;
  const QJsonObject menu = menuTemplate("IDR_MENU_RBUTTON");
  // Built afresh for every press and gone when it closes.
  QMenu popup(owner);
  popup.setObjectName("IDR_MENU_RBUTTON");
  popup.setTitle(menu.value("popup").toString());
  for (const QJsonValue item : menu.value("items").toArray()) {
    if (item["separator"].toBool())
      popup.addSeparator();
    else
      popup.addAction(item["text"].toString())->setData(item["command"].toInt());
  }

  const QAction* chosen = popup.exec(owner->mapToGlobal(QPoint(clientX, clientY)));
  if (!chosen) return;
  // The choice arrives as a command of its own, after the menu has gone.
  const int commandId = chosen->data().toInt();
  QMetaObject::invokeMethod(owner, [commandId] { sendCommand(commandId); }, Qt::QueuedConnection);
}

}  // namespace platform
