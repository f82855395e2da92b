// The help in each language: the English page stands section for section
// where the Japanese one does, its links lead somewhere, it reads no
// Japanese but the language's own name, and the one help window follows the
// language it is given, open or not.
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "platform/platform.h"
#include "platform/qt/help_window.h"
#include "platform/qt/toolbar_widget.h"
#include "shell/interface_texts.h"
#include "shell_fixture.h"

using shell_test::route;
using shell_test::whenPopupShown;

namespace {

// Compares the two bundled help pages as parsed documents and drives the live help window through
// language changes. The page tests read the HTML straight from the resources, reduce it to a
// structure or to its leftover Japanese characters, and compare that. The window tests set a
// language, open help through the program's command routing, and look at the address, title, text
// and scroll position. They share one started program and its single help window, so cleanup()
// resets the language and closes the window after each test function or data row.
const QString JAPANESE_SOURCE = QStringLiteral("qrc:/resources/help.html");
const QString ENGLISH_SOURCE = QStringLiteral("qrc:/resources/help.en.html");

QString resourceText(const QString& path) {
  QFile file(path);
  // A page that cannot be opened comes back as an empty string, so the callers need a check that
  // fails on empty content.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// What a reader finds their way by: the anchors and links in order, the
// headings' levels, and each table's rows and columns.
struct PageShape {
  QStringList anchors, links;
  QList<int> headings;
  QList<QPair<int, int>> tables;
};

// Lets Qt parse the HTML and walks the text blocks in document order, so the lists compare
// position by position.
PageShape shapeOf(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  PageShape shape;
  QSet<QTextTable*> tablesSeen;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0) shape.headings << block.blockFormat().headingLevel();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      shape.anchors << format.anchorNames();
      // A link is noted once per text fragment, and a change of character format starts a new
      // fragment. A link with one bold word inside gives several entries, so both pages must
      // format their links alike.
      if (!format.anchorHref().isEmpty()) shape.links << format.anchorHref();
    }
    // For a block inside a cell the cursor's current frame is the table itself. Each cell leads to
    // the same table, so the set keeps a table from being listed more than once.
    if (QTextTable* table = qobject_cast<QTextTable*>(QTextCursor(block).currentFrame());
        table && !tablesSeen.contains(table)) {
      tablesSeen.insert(table);
      shape.tables << qMakePair(table->rows(), table->columns());
    }
  }
  return shape;
}

bool isJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, hiragana, katakana
         (c >= 0x31F0 && c <= 0x31FF) ||  // small katakana
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) ||  // kanji
         (c >= 0xFF00 && c <= 0xFFEF);    // full-width and half-width forms
}

// Returns the offending characters rather than a yes or no, so a failed comparison shows what was
// left. Only the whole word is taken out first: "日本" without its third character would still be
// reported.
QString japaneseIn(QString text) {
  text.remove(QString::fromUtf8("日本語"));
  QString found;
  // Going by UCS-4 code points keeps a surrogate pair together as one character.
  for (char32_t c : text.toUcs4())
    if (isJapanese(c)) found += QString::fromUcs4(&c, 1);
  return found;
}

QString plainTextOf(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

// Every item of the right-click menu as the program shows it now, its
// submenus' items too, with each item's keyboard shortcut.
QStringList menuTexts() {
  QStringList texts;
  whenPopupShown([&](QWidget* popup) {
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
      for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        texts << QString(a->text()).remove('&');
        if (!a->shortcut().isEmpty()) texts << a->shortcut().toString(QKeySequence::PortableText);
        if (a->menu()) walk(a->menu());
      }
    };
    walk(static_cast<QMenu*>(popup));
    popup->close();
  });
  QTest::mousePress(platform::mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
  return texts;
}

// Every toolbar button's tooltip as the program shows it now.
QStringList tooltipTexts() {
  QStringList texts;
  const platform::ToolbarWidget* toolbar = platform::toolbarWidget();
  for (int position = 0; position < toolbar->buttonCount(); ++position) {
    QToolButton* button = toolbar->buttonAt(position);
    const QPoint centre = button->rect().center();
    QHelpEvent request(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &request);
    if (QToolTip::isVisible() && !QToolTip::text().isEmpty()) texts << QToolTip::text();
    QToolTip::hideText();
  }
  return texts;
}

QStringList missingFrom(const QString& page, const QStringList& texts) {
  QStringList missing;
  for (const QString& text : texts)
    if (!page.contains(text)) missing << text;
  return missing;
}

}  // namespace

class HelpLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }
  // Qt Test runs this after each test function and after each data row, whether it passed or
  // failed. The window may not exist yet, hence the null check.
  void cleanup() {
    platform::setHelpLanguage("ja");
    if (platform::helpWindow()) platform::helpWindow()->close();
  }

  void theEnglishPageHasTheJapanesePagesShape();
  void theEnglishPageReadsNoJapaneseButTheLanguagesName();
  void everyMenuItemAndTooltipIsOnItsLanguagesPage_data();
  void everyMenuItemAndTooltipIsOnItsLanguagesPage();
  void theHelpWindowFollowsTheLanguage_data();
  void theHelpWindowFollowsTheLanguage();
  void aWindowMadeAfterTheChoiceOpensInItsLanguage();

 private:
  shell_test::StartedProgram program;
};

void HelpLanguageTest::theEnglishPageHasTheJapanesePagesShape() {
  const PageShape japanese = shapeOf(resourceText(":/resources/help.html"));
  const PageShape english = shapeOf(resourceText(":/resources/help.en.html"));
  // Two pages that failed to load would have equal, empty shapes. These minimum counts make that
  // case fail before the comparisons.
  QVERIFY(japanese.anchors.size() > 10);
  QVERIFY(japanese.headings.size() > 10);
  QCOMPARE(japanese.tables.size(), 4);
  QCOMPARE(english.anchors, japanese.anchors);
  QCOMPARE(english.links, japanese.links);
  QCOMPARE(english.headings, japanese.headings);
  QCOMPARE(english.tables, japanese.tables);
  // Every link inside the page leads to one of its anchors.
  for (const QString& link : english.links) {
    // Only links within the page are allowed, and mid(1) drops the '#' to get the anchor's name.
    // As the links and anchors of both pages were just found equal, the result holds for the
    // Japanese page too.
    QVERIFY2(link.startsWith('#'), qPrintable(link));
    QVERIFY2(english.anchors.contains(link.mid(1)), qPrintable(link));
  }
}

void HelpLanguageTest::theEnglishPageReadsNoJapaneseButTheLanguagesName() {
  const QString html = resourceText(":/resources/help.en.html");
  QVERIFY(html.contains("lang=\"en\""));
  QCOMPARE(japaneseIn(html), QString());
  // The language menu's item is there, in its own script.
  QVERIFY(html.contains(QString::fromUtf8("日本語")));
  // Every mode, and every item of the menu, the newer ones too.
  QTextDocument document;
  document.setHtml(html);
  const QString page = document.toPlainText();
  for (const char* words :
       {"Free play", "Record", "Ear training", "Mini game", "Eraser", "Whole note", "Help", "About Velanti", "Note names",
        "Do Re Mi", "Show the answer", "Listen again", "Keep the answer on the staff", "Hear my answer", "Treble clef",
        "Bass clef", "Grand staff", "Range...", "More of my weak notes", "Open...", "Ctrl+O", "Save...", "Ctrl+S",
        "Save As...", "Progress...", "Reconnect MIDI devices", "Language", "Automatic", "English",
        "vk.ini", "vk_history.txt", "Quit"})
    QVERIFY2(page.contains(QString::fromUtf8(words)), words);
}

void HelpLanguageTest::everyMenuItemAndTooltipIsOnItsLanguagesPage_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("page");
  QTest::newRow("ja") << int(CMD_MENU_LANGUAGE_JAPANESE) << ":/resources/help.html";
  QTest::newRow("en") << int(CMD_MENU_LANGUAGE_ENGLISH) << ":/resources/help.en.html";
}

// The texts are read off the running program, so that an item added to the
// menu or the toolbar fails here until its language's page tells of it.
void HelpLanguageTest::everyMenuItemAndTooltipIsOnItsLanguagesPage() {
  QFETCH(int, command);
  QFETCH(QString, page);
  route(command);
  const QStringList texts = menuTexts() + tooltipTexts();
  route(CMD_MENU_LANGUAGE_AUTO);
  QVERIFY(texts.size() > 30);
  const QString text = plainTextOf(resourceText(page));
  const QStringList missing = missingFrom(text, texts);
  QVERIFY2(missing.isEmpty(), qPrintable("not on " + page + ": " + missing.join(" | ")));
  // And the check tells a page that lacks any one of them.
  for (const QString& item : texts)
    QVERIFY2(missingFrom(QString(text).remove(item), texts).contains(item), qPrintable(item));
}

// Each row gives a language code and the page and title it must lead to. The language part has to
// match whole: "ja_JP.UTF-8" is Japanese, "jam" is not, and a language with no page of its own
// falls back to English. The column names and types must agree with the QFETCH lines of the test.
void HelpLanguageTest::theHelpWindowFollowsTheLanguage_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("title");
  const QString japaneseTitle = QString::fromUtf8("Velanti ヘルプ");
  QTest::newRow("en") << "en" << ENGLISH_SOURCE << "Velanti Help";
  QTest::newRow("a locale's name") << "en_GB.UTF-8" << ENGLISH_SOURCE << "Velanti Help";
  QTest::newRow("a language without a page") << "fr" << ENGLISH_SOURCE << "Velanti Help";
  QTest::newRow("a region with a dash") << "de-AT" << ENGLISH_SOURCE << "Velanti Help";
  QTest::newRow("ja") << "ja" << JAPANESE_SOURCE << japaneseTitle;
  QTest::newRow("a Japanese locale") << "ja_JP.UTF-8" << JAPANESE_SOURCE << japaneseTitle;
  QTest::newRow("a name that only begins as Japanese") << "jam" << ENGLISH_SOURCE << "Velanti Help";
}

void HelpLanguageTest::theHelpWindowFollowsTheLanguage() {
  QFETCH(QString, code);
  QFETCH(QString, source);
  QFETCH(QString, title);
  // The window open at the other page, scrolled down.
  const bool toJapanese = source == JAPANESE_SOURCE;
  // Starting from the opposite page makes every row a real change: "fr" should show English, so
  // the window opens in Japanese first.
  const std::string otherCode = toJapanese ? "en" : "ja";
  platform::setHelpLanguage(otherCode);
  route(CMD_HELP);
  QTextBrowser* help = platform::helpWindow();
  // QVERIFY leaves the test function on failure, so the uses of the pointer below are not reached
  // with null.
  QVERIFY(help);
  QCOMPARE(help->source().toString(), toJapanese ? ENGLISH_SOURCE : JAPANESE_SOURCE);
  const QString otherPage = help->toPlainText();
  const QString otherTitle = help->windowTitle();
  // The small size makes the page longer than the view. Without room to scroll, the bar could not
  // leave 0 and the later check that it returned to the top would prove nothing.
  help->resize(400, 300);
  help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
  QVERIFY(help->verticalScrollBar()->value() > 0);

  platform::setHelpLanguage(code.toStdString());
  // The open window has to be reused: a replacement would have a different address, and the
  // pointer held here would no longer be the help window.
  QCOMPARE(platform::helpWindow(), help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->source().toString(), source);
  QCOMPARE(help->windowTitle(), title);
  // The document's own title must agree with the window's, which ties the caption to the page that
  // was loaded.
  QCOMPARE(help->document()->metaInformation(QTextDocument::DocumentTitle), title);
  QCOMPARE(help->verticalScrollBar()->value(), 0);
  QVERIFY(help->toPlainText() != otherPage);
  if (!toJapanese) QCOMPARE(japaneseIn(help->toPlainText()), QString());

  // And back: the page as it was.
  platform::setHelpLanguage(otherCode);
  // Going back checks that the first switch left nothing behind, in the title or in the text.
  QCOMPARE(help->windowTitle(), otherTitle);
  QCOMPARE(help->toPlainText(), otherPage);
}

void HelpLanguageTest::aWindowMadeAfterTheChoiceOpensInItsLanguage() {
  // Earlier tests may have left a window, so it is deleted to force a new one. The platform must
  // notice the deletion and report null, and must remember a language chosen while no window
  // exists.
  delete platform::helpWindow();
  QVERIFY(!platform::helpWindow());
  platform::setHelpLanguage("en");
  // This opens help by a different command from the one used in the test above.
  route(CMD_MENU_HELP);
  QTextBrowser* help = platform::helpWindow();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->source().toString(), ENGLISH_SOURCE);
  QCOMPARE(help->windowTitle(), QString("Velanti Help"));
  // The links inside it move the page.
  help->resize(400, 300);
  help->scrollToAnchor("history");
  const int history = help->verticalScrollBar()->value();
  help->scrollToAnchor("hearing");
  const int hearing = help->verticalScrollBar()->value();
  help->scrollToAnchor("contents");
  // The bar now stands at the contents, so the expected order down the page is contents, hearing,
  // history.
  QVERIFY(hearing > help->verticalScrollBar()->value());
  QVERIFY(history > hearing);
}

QTEST_MAIN(HelpLanguageTest)
#include "help_language_test.moc"
