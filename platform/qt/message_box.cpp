// The error messages the user must see: modal, owned by the main window.
#include <QMessageBox>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"

namespace platform {

void messageBox(const char* text, const char* caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok,
                  mainWindow());
  box.exec();
}

}  // namespace platform
