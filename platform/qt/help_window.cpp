#include "platform/qt/help_window.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"

namespace platform {

namespace {

// One page for each language that has one; a language without its own page
// reads the English one, which more learners read than any other.
struct HelpPage {
  const char* language;
  const char* source;
  const char* title;
};
const HelpPage JAPANESE_PAGE{"ja", "qrc:/resources/help.html", "Velanti ヘルプ"};
const HelpPage ENGLISH_PAGE{"en", "qrc:/resources/help.en.html", "Velanti Help"};
const HelpPage* const HELP_PAGES[] = {&JAPANESE_PAGE, &ENGLISH_PAGE};

// Escape and Ctrl+W close the window; they reach the page's text first,
// which would take them for itself.
class KeysClose : public QObject {
 public:
  explicit KeysClose(QWidget* window) : QObject(window), window(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    const bool ctrlW = key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier;
    if (!escape && !ctrlW) return false;
    window->close();
    // The keyboard goes back to where it was before the help, also where no
    // window manager hands it on.
    if (QWidget* main = window->parentWidget()) main->activateWindow();
    return true;
  }

 private:
  QWidget* window;
};

QPointer<QTextBrowser> theHelpWindow;
const HelpPage* shownPage = &JAPANESE_PAGE;

constexpr int HELP_PIXEL_SIZE = 14;

// "ja", "ja_JP", "ja-JP" and "ja_JP.UTF-8" all name Japanese.
std::string languageOf(const std::string& code) { return code.substr(0, code.find_first_of("_-.@")); }

void showPage(QTextBrowser* browser, const HelpPage& page) {
  browser->setWindowTitle(QString::fromUtf8(page.title));
  browser->setSource(QUrl(QString::fromLatin1(page.source)));
}

QTextBrowser* makeHelpWindow() {
  auto* browser = new QTextBrowser(mainWindow());
  // A window of its own that goes with the main window.
  browser->setWindowFlag(Qt::Window);
  browser->setObjectName("helpWindow");
  QFont font = browser->font();
  font.setPixelSize(HELP_PIXEL_SIZE);
  browser->setFont(font);
  browser->setOpenExternalLinks(false);
  showPage(browser, *shownPage);
  browser->resize(640, 600);
  // Closed from the keyboard as other windows of the desktop close.
  browser->installEventFilter(new KeysClose(browser));
  return browser;
}

}  // namespace

QTextBrowser* helpWindow() { return theHelpWindow; }

void setHelpLanguage(const std::string& code) {
  const HelpPage* chosen = &ENGLISH_PAGE;
  for (const HelpPage* page : HELP_PAGES)
    if (languageOf(code) == page->language) chosen = page;
  if (chosen == shownPage) return;
  shownPage = chosen;
  // A window already made reads the new page at once, at its contents.
  if (theHelpWindow) showPage(theHelpWindow, *shownPage);
}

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
