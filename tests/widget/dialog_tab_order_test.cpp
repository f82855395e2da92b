// Every dialog the program opens, walked with Tab and Shift+Tab as a user
// without a mouse walks it: the focus starts where the table says and visits
// the controls in reading order, top to bottom and left to right, round the
// dialog and back.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QtTest>

#include "base/window_events.h"
#include "platform/platform.h"
#include "sequence/hearing_exercise.h"
#include "sequence/mini_game.h"
#include "sequence/wait_result.h"
#include "settings/progress_history.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

// A control as the table names it: its object name, or for a button of a
// button box its role there (the texts differ by language), else its class.
QString nameOf(const QWidget* w) {
  if (!w) return "(none)";
  if (auto* box = qobject_cast<QDialogButtonBox*>(w->parentWidget()))
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
      switch (box->buttonRole(const_cast<QAbstractButton*>(button))) {
        case QDialogButtonBox::AcceptRole: return "button:AcceptRole";
        case QDialogButtonBox::RejectRole: return "button:RejectRole";
        case QDialogButtonBox::ResetRole: return "button:ResetRole";
        case QDialogButtonBox::YesRole: return "button:YesRole";
        case QDialogButtonBox::NoRole: return "button:NoRole";
        default: return "button:other";
      }
    }
  // The file dialog shows its files as a list or as details, as the desktop's
  // Qt settings last left it: either is its view of the files.
  if (w->objectName() == "listView" || w->objectName() == "treeView") return "fileView";
  if (!w->objectName().isEmpty()) return w->objectName();
  return w->metaObject()->className();
}

// Whether the dialog shows the control of that name enabled: the file dialog
// disables Back and Forward until it has been somewhere, and its Open and
// Save until a name is given.
bool takesFocus(QWidget* dialog, const QString& name) {
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (nameOf(w) == name && w->isVisible() && w->isEnabled()) return true;
  return false;
}

// The controls the focus visits from the first, with `key`, until it comes
// back to the first (or has gone round more than there are controls).
QStringList walk(QWidget* dialog, Qt::Key key) {
  QStringList visited;
  if (!QTest::qWaitFor([dialog] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog; }))
    return {"(focus outside the dialog)"};
  QWidget* first = QApplication::focusWidget();
  visited << nameOf(first);
  const int most = dialog->findChildren<QWidget*>().size() + 1;
  for (int i = 0; i < most; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* now = QApplication::focusWidget();
    if (now == first) return visited;
    visited << nameOf(now);
  }
  visited << "(never back at the first)";
  return visited;
}

QStringList reversedFromFirst(const QStringList& forward) {
  QStringList backward{forward.first()};
  for (qsizetype i = forward.size() - 1; i > 0; --i) backward << forward[i];
  return backward;
}

}  // namespace

class DialogTabOrderTest : public QObject {
  Q_OBJECT

  StartedProgram program;

 private slots:
  void initTestCase() {
    program.start();
    QVERIFY(appendProgress({"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 2, 60, 0}));
    QVERIFY(appendProgress({"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2}));
  }
  void cleanupTestCase() { program.stop(); }
  void init() {
    platform::mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(platform::mainWindow()));
  }

  void tabWalksEachDialogInReadingOrder_data() {
    QTest::addColumn<QString>("dialog");
    // From the control that has the focus when the dialog opens, what Tab
    // visits in turn.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("version") << "version" << QStringList{"item1"};
    // Level, score, the message, OK; OK has the focus, Enter closes.
    QTest::newRow("hearing results") << "hearing results" << QStringList{"item1", "item1023", "item1025", "item1026"};
    QTest::newRow("game results") << "game results"
                                  << QStringList{"item1", "item1027", "item1028", "item1025", "item1026"};
    QTest::newRow("waiting practice's result")
        << "wait result" << QStringList{"item1", "item1030", "item1031", "item1032", "item1033"};
    QTest::newRow("record") << "record" << QStringList{"button:AcceptRole"};
    // The lowest note first, the highest, then the buttons left to right.
    QTest::newRow("range") << "range"
                           << QStringList{"rangeLowest", "rangeHighest", "button:ResetRole", "button:AcceptRole",
                                          "button:RejectRole"};
    QTest::newRow("drop changes question")
        << "question" << QStringList{"button:RejectRole", "button:YesRole", "button:NoRole"};
    QTest::newRow("message") << "message" << QStringList{"button:AcceptRole"};
    // The file's name first; then its type, the buttons, and from the top
    // of the dialog down again.
    QTest::newRow("open a staff") << "open"
                                  << QStringList{"fileNameEdit", "fileTypeCombo", "button:AcceptRole",
                                                 "button:RejectRole", "lookInCombo", "backButton", "forwardButton",
                                                 "toParentButton", "newFolderButton", "listModeButton",
                                                 "detailModeButton", "sidebar", "fileView"};
    QTest::newRow("save a staff") << "save"
                                  << QStringList{"fileNameEdit", "fileTypeCombo", "button:AcceptRole",
                                                 "button:RejectRole", "lookInCombo", "backButton", "forwardButton",
                                                 "toParentButton", "newFolderButton", "listModeButton",
                                                 "detailModeButton", "sidebar", "fileView"};
  }

  void tabWalksEachDialogInReadingOrder() {
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);
    QStringList forward, backward;
    bool shown = false;
    whenModalShown([&](QWidget* shownDialog) {
      shown = true;
      QVERIFY(QTest::qWaitForWindowActive(shownDialog));
      QStringList enabled;
      for (const QString& name : order)
        if (takesFocus(shownDialog, name)) enabled << name;
      order = enabled;
      forward = walk(shownDialog, Qt::Key_Tab);
      backward = walk(shownDialog, Qt::Key_Backtab);
      if (auto* d = qobject_cast<QDialog*>(shownDialog)) d->done(0);
    });
    int32_t highScore = 9000;
    if (dialog == "version") route(CMD_MENU_VERSION);
    else if (dialog == "hearing results") runHearingScoreDialog(3, 60);
    else if (dialog == "game results") runGameScoreDialog(5000, highScore);
    else if (dialog == "wait result") runWaitResultDialog({10, 7, 2400, 5100});
    else if (dialog == "record") route(CMD_MENU_HISTORY);
    else if (dialog == "range") route(CMD_MENU_RANGE);
    else if (dialog == "message") platform::messageBox("テスト", "Velanti");
    else if (dialog == "open") route(CMD_MENU_OPEN);
    else if (dialog == "save") route(CMD_MENU_SAVE_AS);
    else if (dialog == "question") {
      running().noteSequence.addNote({0, 64, 60, 0, 0});
      running().staffDocument.mayDropChanges(true);
      running().noteSequence.clear();
    }
    QVERIFY(shown);
    // Joined, so that a failure shows the whole walk.
    QCOMPARE(forward.join(" "), order.join(" "));
    QCOMPARE(backward.join(" "), reversedFromFirst(order).join(" "));
  }

  // A result's box reached with Tab takes no key of the dialog's: Enter
  // there is OK, as it is with the focus on OK, and closes the result.
  void enterInAReachedBoxIsOk() {
    QString reached;
    bool closedByEnter = false;
    whenModalShown([&](QWidget* shownDialog) {
      QVERIFY(QTest::qWaitForWindowActive(shownDialog));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached = nameOf(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      closedByEnter = QTest::qWaitFor([shownDialog] { return !shownDialog->isVisible(); }, 2000);
      if (!closedByEnter) static_cast<QDialog*>(shownDialog)->done(0);
    });
    runHearingScoreDialog(3, 60);
    QCOMPARE(reached, QString("item1023"));
    QVERIFY(closedByEnter);
  }
};

QTEST_MAIN(DialogTabOrderTest)
#include "dialog_tab_order_test.moc"
