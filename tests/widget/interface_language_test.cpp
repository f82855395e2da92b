// The interface in English on the real window: chosen from the menu it
// re-texts the toolbar's tooltips, the menu and every dialog at once and is
// kept in vk.ini; the template dialogs' texts fit their controls in either
// language and in Debian's default desktop font as well as the program's.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QToolTip>
#include <QtTest>

#include "base/interface_language.h"
#include "base/translation.h"
#include "platform/platform.h"
#include "platform/qt/help_window.h"
#include "platform/qt/template_dialog.h"
#include "platform/qt/toolbar_widget.h"
#include "platform/qt/ui_resources.h"
#include "sequence/hearing_exercise.h"
#include "sequence/mini_game.h"
#include "settings/progress_history.h"
#include "shell/interface_texts.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"
#include "tests/support/compiled_catalogue.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;
using shell_test::whenPopupShown;

namespace {

bool hasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// Every text a widget and its children show; the language names of the
// language menu are the one Japanese text allowed.
QStringList japaneseTextsOf(const QWidget* top) {
  // Collects the whole offending texts rather than a flag, so that a failing test can print them.
  // Only the exact name is cut out, and from a copy: "日本語版" would still be reported for its last
  // character.
  QStringList found;
  auto check = [&](const QString& text) {
    if (hasJapanese(QString(text).remove(QStringLiteral("日本語")))) found << text;
  };
  // findChildren searches all levels below the widget but not the widget itself, so its title is
  // checked apart.
  check(top->windowTitle());
  for (const QLabel* label : top->findChildren<QLabel*>()) check(label->text());
  for (const QAbstractButton* button : top->findChildren<QAbstractButton*>()) check(button->text());
  for (const QGroupBox* box : top->findChildren<QGroupBox*>()) check(box->title());
  return found;
}

// Sends the button the event a resting mouse would cause and reads the shared tooltip before
// hiding it. A button that shows no tooltip gives an empty string.
QString tooltipOf(int position) {
  QToolButton* button = platform::toolbarWidget()->buttonAt(position);
  const QPoint centre = button->rect().center();
  QHelpEvent request(QEvent::ToolTip, centre, button->mapToGlobal(centre));
  QApplication::sendEvent(button, &request);
  const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  return text;
}

// One reading of the right-click menu. languageChecks runs parallel to language, index by index;
// japanese gathers offending texts from every level, top only the first level's items.
struct MenuRead {
  QStringList top, language, japanese;
  QList<bool> languageChecks;
};

// Appends to the struct without clearing it, so each reading needs a fresh MenuRead. The reader is
// registered before the mouse press that opens the menu, and callers use the result as soon as
// this returns.
void readMenuTexts(MenuRead& read) {
  whenPopupShown([&](QWidget* popup) {
    auto* menu = static_cast<QMenu*>(popup);
    // A named std::function, because the lambda calls itself for each submenu.
    std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
      for (const QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (hasJapanese(QString(a->text()).remove(QStringLiteral("日本語")))) read.japanese << a->text();
        if (a->menu()) walk(a->menu());
      }
    };
    walk(menu);
    for (const QAction* a : menu->actions()) {
      // With separators left out, neighbours in read.top are neighbouring items, which the test of
      // the language item's place relies on.
      if (a->isSeparator()) continue;
      read.top << a->text();
      // The menu is read in both languages, so the submenu is looked for under either name. Under
      // a third name, language and languageChecks would stay empty.
      if (a->menu() && (a->text() == "Language" || a->text() == "言語"))
        for (const QAction* item : a->menu()->actions()) {
          read.language << item->text();
          read.languageChecks << item->isChecked();
        }
    }
    popup->close();
  });
  QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
}

// The template's size in pixels, from the dialog's own units.
QSize templateSizeOf(const platform::TemplateDialog& dialog, const char* name) {
  const QJsonArray size = platform::dialogTemplate(name).value("size").toArray();
  return dialog.toPixels(0, 0, size.at(0).toInt(), size.at(1).toInt()).size();
}

// What each control's text needs, measured with the control's own font.
void verifyTextsFit(const platform::TemplateDialog& dialog) {
  // A failing QVERIFY2 here marks the test as failed but returns only from this helper, so the
  // caller goes on.
  const QList<const QWidget*> none;
  for (const auto& control : dialog.placedControls()) {
    const QFontMetrics metrics(control.widget->font());
    auto widest = [&](const QString& text) {
      int w = 0;
      // A text of several lines needs only the width of its longest line: "ab\ncdef" is measured
      // by "cdef".
      for (const QString& line : text.split('\n')) w = std::max(w, metrics.horizontalAdvance(line));
      return w;
    };
    if (const auto* button = qobject_cast<const QPushButton*>(control.widget)) {
      const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
      QVERIFY2(widest(button->text()) + margin <= button->width(), qPrintable(button->text()));
    } else if (const auto* label = qobject_cast<const QLabel*>(control.widget); label && !label->text().isEmpty()) {
      // A box's border and padding take 3 pixels a side.
      const int sides = label->styleSheet().isEmpty() ? 0 : 6;
      // A label 100 pixels wide in text needs 106 when it has a style sheet, and 100 when it has
      // none.
      QVERIFY2(widest(label->text()) + sides <= label->width(),
               qPrintable(QString("%1: %2 > %3").arg(label->text()).arg(widest(label->text()) + sides).arg(label->width())));
    }
  }
}

// Compares each pair once by starting j after i. Geometry is in the parent's coordinates and
// rect() in the dialog's own, so the controls must be direct children of the dialog. Controls may
// touch: one covering x 0 to 9 and the next starting at 10 do not intersect.
void verifyNothingOverlapsOrLeaves(const platform::TemplateDialog& dialog) {
  const auto& controls = dialog.placedControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    const QRect a = controls[i].widget->geometry();
    QVERIFY2(dialog.rect().contains(a), qPrintable(QString("control %1 leaves the dialog").arg(i)));
    for (size_t j = i + 1; j < controls.size(); ++j)
      QVERIFY2(!a.intersects(controls[j].widget->geometry()), qPrintable(QString("controls %1 and %2").arg(i).arg(j)));
  }
}

}  // namespace

// One started program serves all the tests, so a language chosen in one carries over to the next.
// The first test expects the automatic choice that initTestCase prepares, and has to run before
// the others change it.
class InterfaceLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  // The three variables cleared take precedence over LANG in the usual locale lookup, so any of
  // them left set could override the Japanese locale. All this comes before the start, as the
  // first test expects Japanese texts from the automatic choice.
  void initTestCase() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
    qputenv("LANG", "ja_JP.UTF-8");
    program.start();
  }
  void cleanupTestCase() {
    route(CMD_MENU_LANGUAGE_AUTO);
    program.stop();
  }

  void choosingEnglishRetextsTheOpenWindowAndIsKept();
  void everyDialogSpeaksEnglish();
  void longerTextsWidenTheirControlsAndTheDialog();
  void templateDialogsFitTheirTexts_data();
  void templateDialogsFitTheirTexts();
  void toolbarButtonsAreNamedByTheirTooltipsInEachLanguage();

 private:
  shell_test::StartedProgram program;
};

void InterfaceLanguageTest::choosingEnglishRetextsTheOpenWindowAndIsKept() {
  QCOMPARE(tooltipOf(1), QString("音符消去"));
  MenuRead before;
  readMenuTexts(before);
  QCOMPARE(before.language, (QStringList{"自動", "日本語", "English"}));
  // The mark shows the choice, not the language it results in: the texts are Japanese, yet the
  // automatic item is the one checked.
  QCOMPARE(before.languageChecks, (QList<bool>{true, false, false}));
  // 言語 right after the last learning aid.
  QCOMPARE(before.top.indexOf("言語"), before.top.indexOf("主和音を先に聞く") + 1);

  // As a user does it: onto 言語, open its submenu, click English.
  whenPopupShown([&](QWidget* popup) {
    auto* menu = static_cast<QMenu*>(popup);
    for (QAction* a : menu->actions())
      if (a->menu() && a->text() == "言語") menu->setActiveAction(a);
    // Registered from inside the first popup's handler and before the Right key below, which opens
    // the active item's submenu.
    whenPopupShown([](QWidget* submenu) {
      auto* languages = static_cast<QMenu*>(submenu);
      // Index 2 follows the order just compared: automatic, Japanese, English. A new language put
      // before English has to change it.
      QAction* english = languages->actions().at(2);
      QTest::mouseClick(languages, Qt::LeftButton, {}, languages->actionGeometry(english).center());
    });
    QTest::keyClick(menu, Qt::Key_Right);
  });
  QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
  // The whole list is compared, so exactly one command may have been sent, and reading the menu
  // beforehand must have sent none.
  QTRY_COMPARE(program.sent, std::vector<int>{CMD_MENU_LANGUAGE_ENGLISH});

  QCOMPARE(tooltipOf(1), QString("Eraser"));
  QCOMPARE(tooltipOf(3), QString("Whole note"));
  MenuRead after;
  readMenuTexts(after);
  QCOMPARE(after.japanese, QStringList{});
  QCOMPARE(after.top.first(), QString("Help"));
  QCOMPARE(after.language, (QStringList{"Automatic", "日本語", "English"}));
  QCOMPARE(after.languageChecks, (QList<bool>{false, false, true}));

  // Kept by the exit path's save, and read by the next start's load.
  QVERIFY(running().settingsFile.save());
  QFile file(program.path("vk.ini"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  // LANGUAGE has to be the last line, ended by CR LF. A setting written after it would fail this
  // check.
  QVERIFY(file.readAll().endsWith("LANGUAGE=en\r\n"));
  // The choice is changed in the running program without another save, so the file still says en.
  // The load below has to bring English back and re-text the toolbar as well.
  chooseLanguage(running().mainView, AutomaticLanguage);
  QCOMPARE(tooltipOf(1), QString("音符消去"));
  QVERIFY(running().settingsFile.load());
  QCOMPARE(chosenLanguage(), int32_t(EnglishLanguage));
  QCOMPARE(tooltipOf(1), QString("Eraser"));
}

void InterfaceLanguageTest::everyDialogSpeaksEnglish() {
  route(CMD_MENU_LANGUAGE_ENGLISH);
  // One record of each of two kinds, so that the progress dialog has rows whose texts can be
  // checked.
  QVERIFY(appendProgress({"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 2, 60, 0}));
  QVERIFY(appendProgress({"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2}));
  struct Opened {
    const char* name;
    std::function<void()> open;
  };
  int32_t highScore = 9000;
  const Opened dialogs[] = {
      {"version", [] { route(CMD_MENU_VERSION); }},
      {"hearing results", [] { runHearingScoreDialog(3, 60); }},
      {"game results", [&] { runGameScoreDialog(5000, highScore); }},
      {"progress", [] { route(CMD_MENU_HISTORY); }},
      {"range", [] { route(CMD_MENU_RANGE); }},
      // The question before an untitled staff's notes are dropped.
      {"question",
       [] {
         // A note on the staff gives the question something to ask about; clearing it afterwards
         // leaves the staff empty for the dialogs and tests that follow.
         running().noteSequence.addNote({0, 64, 60, 0, 0});
         running().staffDocument.mayDropChanges(true);
         running().noteSequence.clear();
       }},
  };
  for (const Opened& d : dialogs) {
    // Declared anew for each dialog and filled by the handler while d.open() runs, so nothing read
    // from one dialog counts for the next.
    QStringList japanese;
    QString title;
    bool shown = false;
    whenModalShown([&](QWidget* dialog) {
      shown = true;
      title = dialog->windowTitle();
      japanese = japaneseTextsOf(dialog);
      // Pictures of the dialogs for a reader, where asked for.
      if (const QString shots = qEnvironmentVariable("VELANTI_WIDGET_SHOTS"); !shots.isEmpty())
        dialog->grab().save(QString("%1/english-%2.png").arg(shots, QString(d.name).replace(' ', '-')));
      // Ends the modal dialog so that d.open() returns and the checks after it can run.
      if (auto* box = qobject_cast<QDialog*>(dialog)) box->done(0);
    });
    d.open();
    // Checked first, because a dialog that never opened would leave the list of Japanese texts
    // empty and pass the next check.
    QVERIFY2(shown, d.name);
    QVERIFY2(japanese.isEmpty(), qPrintable(QString(d.name) + ": " + japanese.join(" | ")));
    QVERIFY2(!title.isEmpty(), d.name);
  }
  // The help is read after route() returns instead of in a modal handler, so its window has to be
  // closed here by hand. It is then opened again to show that the title follows a language chosen
  // while it was closed.
  route(CMD_MENU_HELP);
  QTRY_VERIFY(platform::helpWindow() && platform::helpWindow()->isVisible());
  QCOMPARE(platform::helpWindow()->windowTitle(), QString("Velanti Help"));
  platform::helpWindow()->close();
  route(CMD_MENU_LANGUAGE_JAPANESE);
  route(CMD_MENU_HELP);
  QCOMPARE(platform::helpWindow()->windowTitle(), QString("Velanti ヘルプ"));
  platform::helpWindow()->close();
}

// Each family and language pair gets 11 rows: one for the version dialog and five scores for each
// of the two results. That makes 44 in all, each named by its family, language, dialog and score.
void InterfaceLanguageTest::templateDialogsFitTheirTexts_data() {
  QTest::addColumn<QString>("family");  // the family the templates' face becomes
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<int>("score");
  for (const char* family : {"IPAPGothic", "DejaVu Sans"})
    for (int language : {int(JapaneseLanguage), int(EnglishLanguage)}) {
      const QString prefix = QString("%1 %2 ").arg(family, chosenLanguageCode(language));
      // The version dialog takes no score, so the test ignores this 0.
      QTest::newRow(qPrintable(prefix + "version")) << family << language << "IDD_VERSION" << 0;
      // Each score message of the two results.
      for (int score : {50, 70, 80, 90, 100})
        QTest::newRow(qPrintable(prefix + "hearing " + QString::number(score)))
            << family << language << "IDD_HEARING_SCORE" << score;
      for (int score : {3500, 6000, 8000, 13000, 20000})
        QTest::newRow(qPrintable(prefix + "game " + QString::number(score)))
            << family << language << "IDD_GAME_SCORE" << score;
    }
}

void InterfaceLanguageTest::templateDialogsFitTheirTexts() {
  QFETCH(QString, family);
  QFETCH(int, language);
  QFETCH(QString, dialog);
  QFETCH(int, score);
  const QString face = QStringLiteral("ＭＳ Ｐゴシック");
  // Substitutions hold for the whole process, so the old list is kept to be put back. It is
  // removed before the insertion because insertSubstitution appends, and an earlier entry would be
  // preferred to the family under test.
  const QStringList substitutes = QFont::substitutes(face);
  QFont::removeSubstitutions(face);
  QFont::insertSubstitution(face, family);
  chooseLanguage(running().mainView, language);

  bool checked = false;
  whenModalShown([&](QWidget* shown) {
    auto* d = qobject_cast<platform::TemplateDialog*>(shown);
    QVERIFY(d);
    checked = true;
    // QFontInfo tells the font really in use, not the one asked for, so this shows that the
    // substitution took effect.
    QCOMPARE(QFontInfo(d->font()).family(), QFontInfo(QFont(family)).family());
    verifyNothingOverlapsOrLeaves(*d);
    // In Japanese the dialog must keep exactly the template's size. In English it may be widened,
    // so the texts are measured against their controls instead.
    if (language == JapaneseLanguage)
      QCOMPARE(d->size(), templateSizeOf(*d, qPrintable(dialog)));
    else
      verifyTextsFit(*d);
    d->end(IDOK);
  });
  // Above the highest score in the rows, 20000, so no row beats it.
  int32_t highScore = 25000;
  if (dialog == "IDD_VERSION") showVersionDialog();
  else if (dialog == "IDD_HEARING_SCORE") runHearingScoreDialog(5, score);
  else runGameScoreDialog(score, highScore);

  // Restored before the last QVERIFY, which returns from the test when it fails and would leave
  // the family and language in place for later rows.
  QFont::removeSubstitutions(face);
  QFont::insertSubstitutions(face, substitutes);
  chooseLanguage(running().mainView, AutomaticLanguage);
  QVERIFY(checked);
}

// A language whose words are much longer than English's.
void InterfaceLanguageTest::longerTextsWidenTheirControlsAndTheDialog() {
  // Pairs of source text and translation; the Japanese text is the key. The first grows from 5
  // characters to 21, enough to need a wider control.
  const std::string catalogue = test_catalogue::compiled({
      {"スコア　：", "Your score this time:"},
      {"ハイスコア　：", "The best score so far:"},
      {"ハイスコアのクリア", "Forget the best score kept so far"},
      {"ゲーム結果発表", "Results of the game"},
      {"よくできました！　　次回もガンバってネ。",
       "Well done indeed! Keep practising and come back to beat it next time."},
  });
  QVERIFY(useCatalogue("xx-long", catalogue));
  // Copied out of the handler as plain values, because they are compared after the dialog has
  // ended.
  QSize shownSize, templateSize;
  QRect okButton;
  whenModalShown([&](QWidget* shown) {
    auto* d = qobject_cast<platform::TemplateDialog*>(shown);
    QVERIFY(d);
    shownSize = d->size();
    templateSize = templateSizeOf(*d, "IDD_GAME_SCORE");
    // Were no OK button found, okButton would stay a null rectangle centred at about 0, and the
    // check for the middle of the dialog would fail.
    for (const auto& control : d->placedControls())
      if (auto* button = qobject_cast<QPushButton*>(control.widget); button && button->text() == "OK")
        okButton = button->geometry();
    verifyNothingOverlapsOrLeaves(*d);
    verifyTextsFit(*d);
    d->end(IDOK);
  });
  int32_t highScore = 9000;
  runGameScoreDialog(8000, highScore);
  // Put back before the checks below, so that a failing one does not leave the long texts to the
  // tests that follow.
  useSourceTexts();
  // Longer texts may make the dialog wider only; its height stays that of the template.
  QVERIFY(shownSize.width() > templateSize.width());
  QCOMPARE(shownSize.height(), templateSize.height());
  // Still in the middle of the wider dialog.
  QVERIFY(std::abs(okButton.center().x() - shownSize.width() / 2) <= 2);
}

// A screen reader names each toolbar button as its tooltip does, and in the
// language chosen since.
void InterfaceLanguageTest::toolbarButtonsAreNamedByTheirTooltipsInEachLanguage() {
  const struct {
    int language;
    QString eraser;
  } cases[] = {{EnglishLanguage, "Eraser"}, {JapaneseLanguage, "音符消去"}};
  for (const auto& c : cases) {
    chooseLanguage(running().mainView, c.language);
    for (int position = 0; position < platform::toolbarWidget()->buttonCount(); ++position) {
      QAccessibleInterface* button = QAccessible::queryAccessibleInterface(platform::toolbarWidget()->buttonAt(position));
      QVERIFY(button);
      // The last tooltip gone first, lest a button without one read it.
      QToolTip::hideText();
      QTRY_VERIFY(!QToolTip::isVisible());
      // A button without a tooltip gives an empty string here, so its accessible name has to be
      // empty too.
      QCOMPARE(button->text(QAccessible::Name), tooltipOf(position));
    }
    // The loop shows only that name and tooltip agree, which they would also do if both kept the
    // former language. The eraser's literal text settles which language it is.
    QCOMPARE(QAccessible::queryAccessibleInterface(platform::toolbarWidget()->buttonAt(1))->text(QAccessible::Name),
             c.eraser);
  }
  chooseLanguage(running().mainView, AutomaticLanguage);
}

QTEST_MAIN(InterfaceLanguageTest)
#include "interface_language_test.moc"
