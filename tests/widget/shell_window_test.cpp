// The real main window: its fixed client area, the version dialog and the
// dialogs built from templates, the right-click menu, help, message boxes,
// and the exit path taken by a close request and by the Exit button.
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <csignal>

#include "platform/platform.h"
#include "platform/qt/exit_signals.h"
#include "platform/qt/help_window.h"
#include "platform/qt/template_dialog.h"
#include "platform/qt/toolbar_widget.h"
#include "shell_fixture.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;
using shell_test::whenPopupShown;

namespace {

// Searches the whole tree below the dialog, not just its direct children, and leaves out labels
// without text. Callers ask whether the list contains a text, so a label must match it in full.
QStringList labelTexts(const QWidget* dialog) {
  QStringList texts;
  for (const QLabel* label : dialog->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return texts;
}

// Compares the whole text as the button holds it, so a mnemonic's ampersand would count as a
// difference. Gives the first match, or null when there is none.
QPushButton* buttonNamed(const QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// Serves for absence as well as presence: once a label's text is replaced, a search for the old
// text gives null.
QLabel* labelWithText(const QWidget* dialog, const QString& text) {
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// Every control of a template dialog lies inside it.
void verifyControlsInside(const QWidget* dialog) {
  // Only direct children, because geometry() is relative to a widget's own parent; a deeper
  // child's rectangle could not be compared with the dialog's rect().
  for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->metaObject()->className()));
}

}  // namespace

// Qt Test runs these slots in the order they are declared, all against the one program started in
// initTestCase(). A test that opens a dialog or menu must therefore leave it closed for the next
// one.
class ShellWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A check that fails inside start() counts as a failure of initTestCase(), and Qt Test then runs
  // none of the test functions.
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }
  // Runs before each test and each data row, so program.sent holds only what the current one
  // caused. It empties the record alone; the program's own state carries over.
  void init() { program.sent.clear(); }

  void clientAreaIsFixedAt780By456();
  void versionDialogShowsItsTextsAndClosesOnlyOnOk_data();
  void versionDialogShowsItsTextsAndClosesOnlyOnOk();
  void templateDialogRoutesEveryButtonAndCancelToItsProcedure();
  void dialogWithoutSystemMenuHasNoCloseBox();
  void dialogsThatCloseOnlyWithOkShowNoCloseButton_data();
  void dialogsThatCloseOnlyWithOkShowNoCloseButton();
  void rightPressOpensTheMenuAtThePointer();
  void menuChoiceArrivesAsACommandAfterTheMenuCloses();
  void menuClosedWithoutAChoiceSendsNothing();
  void rightPressOnTheToolbarOpensNoMenu();
  void helpOpensTheOneHelpWindowAtItsContents();
  void messageBoxIsOwnedByTheMainWindowWithOkOnly();
  void closeRequestTakesTheExitPath();
  void exitButtonTakesTheExitPath();
  void sessionEndTakesTheExitPath();
  void exitSignalsTakeTheExitPathOnce();

 private:
  // Its temporary directory is the working directory of the whole run, which is where the exit
  // tests look for vk.ini.
  shell_test::StartedProgram program;
};

void ShellWindowTest::clientAreaIsFixedAt780By456() {
  const QWidget* window = mainWindow();
  // Equal minimum and maximum sizes are what keep the window from being resized; the current size
  // alone would not show that.
  QCOMPARE(window->size(), QSize(780, 456));
  QCOMPARE(window->minimumSize(), QSize(780, 456));
  QCOMPARE(window->maximumSize(), QSize(780, 456));
  QCOMPARE(window->windowTitle(), QString("Velanti"));
  const Qt::WindowFlags flags = window->windowFlags();
  // The mask gives zero only when none of the three hints is set, so a single one of them fails
  // the check.
  QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  // The icon checks apply only when the image is among the compiled-in resources; without it the
  // test passes on size, title and flags.
  if (QFile::exists(":/resources/IDI_KEYBOARD.png")) {
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(!QApplication::windowIcon().isNull());
  }
}

void ShellWindowTest::versionDialogShowsItsTextsAndClosesOnlyOnOk_data() {
  QTest::addColumn<int>("closingKey");  // 0: a click on OK
  QTest::newRow("OK button") << 0;
  // Qt has separate codes for the two keys: Key_Enter is the keypad's, Key_Return the main one.
  QTest::newRow("Enter") << int(Qt::Key_Enter);
  QTest::newRow("Return") << int(Qt::Key_Return);
}

void ShellWindowTest::versionDialogShowsItsTextsAndClosesOnlyOnOk() {
  QFETCH(int, closingKey);
  bool answered = false;
  // Set up before the command is routed, since route() does not come back until the dialog has
  // closed. The answer runs from a timer inside the dialog's own event loop.
  whenModalShown([&](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("Version"));
    QCOMPARE(dialog->parentWidget(), mainWindow());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(labelTexts(dialog).contains("Velanti"));
    QVERIFY(labelTexts(dialog).contains("Ver.1.10"));
    // QFontInfo reports the font really in use, where QFont would only repeat the family asked
    // for, so a font that failed to load shows up here.
    QCOMPARE(QFontInfo(dialog->font()).family(), QString("IPAPGothic"));
    verifyControlsInside(dialog);
    QPushButton* ok = buttonNamed(dialog, "OK");
    QVERIFY(ok && ok->isDefault());

    // Escape and the window manager's close leave it open.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    dialog->close();
    QVERIFY(dialog->isVisible());

    // Reached only if every check above held: a failed one returns from the lambda early and
    // leaves this false.
    answered = true;
    if (closingKey)
      QTest::keyClick(dialog, Qt::Key(closingKey));
    else
      QTest::mouseClick(ok, Qt::LeftButton);
  });
  route(CMD_MENU_VERSION);
  QVERIFY(answered);
  QVERIFY(!QApplication::activeModalWidget());
}

void ShellWindowTest::templateDialogRoutesEveryButtonAndCancelToItsProcedure() {
  std::vector<int> commands;
  int inits = 0;
  // Takes the place of the program's own procedure and records what the dialog sends. It captures
  // locals by reference, which works because runModalDialog() returns before they go.
  const platform::DialogProc proc = [&](platform::DialogHandle dialog, platform::DialogEvent event, int id) {
    // Init returns before the push_back below, so it is counted in inits and never appears in
    // commands.
    if (event == platform::DialogEvent::Init) {
      ++inits;
      platform::setDialogItemText(dialog, 1027, "4200");
      platform::setDialogItemText(dialog, 1028, "9100");
      platform::setDialogItemText(dialog, 1026, "もうちょっとだ！　　ガンバって！！");
      return true;
    }
    commands.push_back(id);
    if (id == 1025) platform::setDialogItemText(dialog, 1028, "0");
    // Only IDOK ends the dialog. Escape and a close request arrive as IDCANCEL, get recorded and
    // change nothing.
    if (id == IDOK) platform::endDialog(dialog, IDOK);
    return true;
  };

  whenModalShown([&](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("ゲーム結果発表"));
    QVERIFY(labelWithText(dialog, "スコア　："));
    QVERIFY(labelWithText(dialog, "ハイスコア　："));
    QVERIFY(labelWithText(dialog, "4200"));
    QVERIFY(labelWithText(dialog, "もうちょっとだ！　　ガンバって！！"));
    // alignment() also carries the vertical flags; the mask leaves the horizontal part to compare.
    QCOMPARE(labelWithText(dialog, "4200")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    verifyControlsInside(dialog);

    // The clear button reaches the procedure and the dialog stays open.
    QTest::mouseClick(buttonNamed(dialog, "ハイスコアのクリア"), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QVERIFY(labelWithText(dialog, "0"));
    // The procedure answered 1025 by setting item 1028 to "0", so "9100" must be gone, not merely
    // joined by a new label.
    QVERIFY(!labelWithText(dialog, "9100"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(buttonNamed(dialog, "OK"), Qt::LeftButton);
  });
  // Blocks until the procedure calls endDialog(), and returns the value given there.
  const int result = platform::runModalDialog("IDD_GAME_SCORE", proc);

  QCOMPARE(result, IDOK);
  QCOMPARE(inits, 1);
  // In order: the clear button sends 1025, Escape IDCANCEL, close() IDCANCEL, and the OK button
  // IDOK.
  QCOMPARE(commands, (std::vector<int>{1025, IDCANCEL, IDCANCEL, IDOK}));
}

void ShellWindowTest::dialogWithoutSystemMenuHasNoCloseBox() {
  Qt::WindowFlags hearingFlags;
  whenModalShown([&](QWidget* dialog) {
    // Copied out while the dialog is up; the checks on it come after runModalDialog() has
    // returned.
    hearingFlags = dialog->windowFlags();
    QVERIFY(labelWithText(dialog, "レベル　："));
    QVERIFY(labelWithText(dialog, "得点　："));
    QTest::keyClick(dialog, Qt::Key_Enter);
  });
  // Enter has to reach this procedure as IDOK, as nothing else here ends the dialog.
  platform::runModalDialog("IDD_HEARING_SCORE", [](platform::DialogHandle dialog, platform::DialogEvent event, int id) {
    if (event == platform::DialogEvent::Command && id == IDOK) platform::endDialog(dialog, IDOK);
    return true;
  });
  QVERIFY(hearingFlags & Qt::WindowTitleHint);
  QVERIFY(!(hearingFlags & Qt::WindowCloseButtonHint));
  QVERIFY(!(hearingFlags & Qt::WindowSystemMenuHint));
}

void ShellWindowTest::dialogsThatCloseOnlyWithOkShowNoCloseButton_data() {
  // The second column is the expected system menu hint. It differs between the templates, while
  // the close button must be missing in every row.
  QTest::addColumn<QString>("templateName");
  QTest::addColumn<bool>("systemMenu");
  QTest::newRow("version") << "IDD_VERSION" << true;
  QTest::newRow("hearing result") << "IDD_HEARING_SCORE" << false;
  QTest::newRow("game result") << "IDD_GAME_SCORE" << true;
}

void ShellWindowTest::dialogsThatCloseOnlyWithOkShowNoCloseButton() {
  QFETCH(QString, templateName);
  QFETCH(bool, systemMenu);
  Qt::WindowFlags flags;
  whenModalShown([&](QWidget* dialog) {
    flags = dialog->windowFlags();
    QTest::mouseClick(buttonNamed(dialog, "OK"), Qt::LeftButton);
  });
  // The temporary byte array from toLatin1() lives until the end of this full expression, so the
  // name stays valid for as long as the dialog runs.
  platform::runModalDialog(templateName.toLatin1().constData(),
                           [](platform::DialogHandle dialog, platform::DialogEvent event, int id) {
                             if (event == platform::DialogEvent::Command && id == IDOK) platform::endDialog(dialog, IDOK);
                             return true;
                           });
  QVERIFY(flags & Qt::CustomizeWindowHint);  // only the hints asked for
  QVERIFY(flags & Qt::WindowTitleHint);
  QVERIFY(!(flags & Qt::WindowCloseButtonHint));
  // The flag test gives a flags object; the cast to bool makes both sides the same type, as
  // QCOMPARE requires.
  QCOMPARE(bool(flags & Qt::WindowSystemMenuHint), systemMenu);
}

void ShellWindowTest::rightPressOpensTheMenuAtThePointer() {
  const QPoint press(300, 150);
  QPoint shownAt;
  QStringList items;
  whenPopupShown([&](QWidget* popup) {
    // A popup is a window of its own, so pos() is in screen coordinates and is compared with the
    // press mapped to the screen.
    shownAt = popup->pos();
    for (const QAction* action : popup->actions()) items << action->text();
    popup->close();
  });
  // Sent to the window handle, so the press takes the window system's route through Qt. The checks
  // below do not wait: the menu has to open and close within these two calls.
  QTest::mousePress(mainWindow()->windowHandle(), Qt::RightButton, {}, press);
  QTest::mouseRelease(mainWindow()->windowHandle(), Qt::RightButton, {}, press);

  // The specified items first, in their order; the additions below them.
  QCOMPARE(items.mid(0, 2), (QStringList{"ヘルプ", "バージョン情報"}));
  QCOMPARE(items.mid(items.size() - 2), (QStringList{"", "MIDI機器を接続し直す"}));
  QCOMPARE(shownAt, mainWindow()->mapToGlobal(press));
}

void ShellWindowTest::menuChoiceArrivesAsACommandAfterTheMenuCloses() {
  // The -1 marks a handler that never ran. The list can be empty later only if the handler copied
  // an empty program.sent while the menu was open.
  std::vector<int> sentWhileOpen{-1};
  whenPopupShown([&](QWidget* popup) {
    auto* menu = static_cast<QMenu*>(popup);
    const QAction* version = menu->actions().at(1);
    sentWhileOpen = program.sent;
    // actionGeometry() takes a non-const pointer, hence the cast; the click goes to the middle of
    // the item's rectangle.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(const_cast<QAction*>(version)).center());
  });
  QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
  // The menu has closed; its choice is still queued.
  QVERIFY(sentWhileOpen.empty());
  QVERIFY(program.sent.empty());

  bool versionShown = false;
  // Must be in place before the wait below, because the queued command opens the version dialog
  // while that wait runs the event loop.
  whenModalShown([&](QWidget* dialog) {
    versionShown = dialog->windowTitle() == "Version";
    QTest::keyClick(dialog, Qt::Key_Enter);
  });
  QTRY_COMPARE(program.sent, std::vector<int>{CMD_MENU_VERSION});
  QTRY_VERIFY(versionShown);
  // Waits for the dialog to go, so that the next test does not start under a modal one.
  QTRY_VERIFY(!QApplication::activeModalWidget());
}

void ShellWindowTest::menuClosedWithoutAChoiceSendsNothing() {
  bool shown = false;
  whenPopupShown([&](QWidget* popup) {
    shown = true;
    QTest::keyClick(popup, Qt::Key_Escape);
  });
  QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(100, 400));
  QVERIFY(shown);
  // A choice arrives through the queue after the menu has closed, so an empty record straight away
  // would prove little; the wait gives a stray command time to show up.
  QTest::qWait(50);
  QVERIFY(program.sent.empty());
  QVERIFY(!QApplication::activePopupWidget());
}

void ShellWindowTest::rightPressOnTheToolbarOpensNoMenu() {
  bool menuShown = false;
  // A local timer instead of whenPopupShown(), whose poll runs until a popup appears. Here none
  // should, and that poll would live on to answer a popup in a later test.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuShown = true;
      // Closes an unexpected menu so that the test goes on to fail at its check instead of waiting
      // in the menu's loop.
      popup->close();
    }
  });
  watch.start(10);
  const QToolButton* newButton = platform::toolbarWidget()->buttonAt(0);
  const QPoint onButton = newButton->mapTo(mainWindow(), newButton->rect().center());
  const QPoint onBarBeyondButtons(770, 10);
  // Guards the chosen point: if the toolbar no longer covered it, the press would land elsewhere
  // and the test would say nothing about the bar.
  QVERIFY(platform::toolbarWidget()->geometry().contains(onBarBeyondButtons));
  // Through the window, as the window system delivers a press, so that the
  // child under the pointer receives it.
  for (const QPoint point : {onButton, onBarBeyondButtons}) {
    QTest::mousePress(mainWindow()->windowHandle(), Qt::RightButton, {}, point);
    QTest::mouseRelease(mainWindow()->windowHandle(), Qt::RightButton, {}, point);
  }
  // Leaves time for about ten polls of the watch before the verdict.
  QTest::qWait(100);
  QVERIFY(!menuShown);
  QVERIFY(program.sent.empty());
}

void ShellWindowTest::helpOpensTheOneHelpWindowAtItsContents() {
  route(CMD_HELP);
  QTextBrowser* help = platform::helpWindow();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QVERIFY(help->isWindow());
  const QString page = help->toPlainText();
  for (const char* topic : {"ノーマルモード", "録音", "ヒアリング", "ミニゲーム", "vk.ini", "ハイスコア",
                            "音量スライダー", "ロール", "音符消去", "レベル"})
    QVERIFY2(page.contains(QString::fromUtf8(topic)), topic);
  QCOMPARE(QFontInfo(help->font()).family(), QString("IPAPGothic"));

  // Makes the window small enough for the text to overflow. The check on the scroll position below
  // confirms it, as otherwise finding 0 later would be no sign of a return to the top.
  help->resize(400, 300);
  help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
  QVERIFY(help->verticalScrollBar()->value() > 0);
  route(CMD_MENU_HELP);
  // The same pointer shows that the second command reused the open window.
  QCOMPARE(platform::helpWindow(), help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->verticalScrollBar()->value(), 0);
  help->close();
}

void ShellWindowTest::messageBoxIsOwnedByTheMainWindowWithOkOnly() {
  bool answered = false;
  whenModalShown([&](QWidget* shown) {
    // Null for any other kind of dialog, which the next check turns into a failure.
    auto* box = qobject_cast<QMessageBox*>(shown);
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), mainWindow());
    QCOMPARE(box->windowTitle(), QString("Error"));
    QCOMPARE(box->text(), QString("File Open Error !!"));
    // Compares the full set of buttons, so an extra one beside OK fails as well.
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    answered = true;
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  platform::messageBox("File Open Error !!", "Error");
  QVERIFY(answered);
}

// Both exit tests end the event loop; they run last, each inside a loop of
// its own as the entry runs one.
void ShellWindowTest::closeRequestTakesTheExitPath() {
  // With the old file removed, finding one afterwards shows that this exit wrote it. Having no
  // file to remove is fine; the result is not looked at.
  QFile::remove(program.path("vk.ini"));
  // Queued with a zero delay so that the close happens inside exec(); a quit asked for before the
  // loop runs would not end it.
  QTimer::singleShot(0, [] { mainWindow()->close(); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(QFile::exists(program.path("vk.ini")));
}

void ShellWindowTest::exitButtonTakesTheExitPath() {
  QFile::remove(program.path("vk.ini"));
  QTimer::singleShot(0, [] { QTest::mouseClick(platform::toolbarWidget()->buttonAt(17), Qt::LeftButton); });
  QCOMPARE(QApplication::exec(), 0);
  // The button must send its command exactly once.
  QCOMPARE(program.sent, std::vector<int>{CMD_EXIT});
  QVERIFY(QFile::exists(program.path("vk.ini")));
}

// The end of an X11 session reaches the program as the application's quit
// event (the session manager's "die"), which Qt answers by closing the windows.
void ShellWindowTest::sessionEndTakesTheExitPath() {
  QFile::remove(program.path("vk.ini"));
  QTimer::singleShot(0, [] {
    // sendEvent() delivers before it returns, so the event can live on the stack.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(QFile::exists(program.path("vk.ini")));
}

// Signals come from the event loop, not from inside whatever the program was
// doing; however many come, and when, the exit path runs once.
void ShellWindowTest::exitSignalsTakeTheExitPathOnce() {
  QFile::remove(program.path("vk.ini"));
  int exits = 0;
  // Has to be installed before any signal is raised, since by default these signals end the
  // process.
  platform::watchExitSignals([&exits] {
    ++exits;
    // Another signal while the exit runs a loop of its own (an error
    // message after a failed save would): it is already in the pipe when
    // the loop looks.
    std::raise(SIGHUP);
    // Gives the pending SIGHUP its chance to call this handler again from within; exits would then
    // reach 2.
    QCoreApplication::processEvents();
    exitProgram(running(), ExitReport::MessageBox);
  });
  QTimer::singleShot(0, [] {
    // Both are raised before control returns to the event loop, so with the SIGHUP above three
    // signals must lead to one exit.
    for (int signalNumber : {SIGTERM, SIGINT}) std::raise(signalNumber);
  });
  QCOMPARE(QApplication::exec(), 0);
  QCOMPARE(exits, 1);
  QVERIFY(QFile::exists(program.path("vk.ini")));
}

// Makes the QApplication and runs the class. The moc file is included below because a Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
