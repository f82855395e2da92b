#include "platform/qt/help_window.h"

#include <QPointer>
#include <QScrollBar>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"

namespace platform {

namespace {

QPointer<QTextBrowser> theHelpWindow;

constexpr int HELP_PIXEL_SIZE = 14;

QTextBrowser* makeHelpWindow() {
  auto* browser = new QTextBrowser(mainWindow());
  // A window of its own that goes with the main window.
  browser->setWindowFlag(Qt::Window);
  browser->setWindowTitle(QStringLiteral("Velanti ヘルプ"));
  browser->setObjectName("helpWindow");
  QFont font = browser->font();
  font.setPixelSize(HELP_PIXEL_SIZE);
  browser->setFont(font);
  browser->setOpenExternalLinks(false);
  browser->setSource(QUrl("qrc:/resources/help.html"));
  browser->resize(640, 600);
  return browser;
}

}  // namespace

QTextBrowser* helpWindow() { return theHelpWindow; }

void showHelp() {
  if (!theHelpWindow) theHelpWindow = makeHelpWindow();
  // Every request opens the page at its contents, which stand at its top,
  // in the one help window.
  theHelpWindow->verticalScrollBar()->setValue(0);
  theHelpWindow->show();
  theHelpWindow->raise();
  theHelpWindow->activateWindow();
}

}  // namespace platform
