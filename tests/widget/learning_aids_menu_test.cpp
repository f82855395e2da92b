// The real right-click menu with the learning aids: the submenu of note
// names as exclusive radio items, the check item, items greyed by mode and
// phase as the menu opens, and the record's dialog with its charts.
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "platform/platform.h"
#include "settings/progress_history.h"
#include "tests/support/running_program.h"
#include "view/progress_chart.h"
#include "shell_fixture.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;
using shell_test::whenPopupShown;

namespace {

// Plain copies of an action's state, so the lists can still be compared after the menu has closed.
// The defaulted comparison checks all four fields, which lets QCOMPARE take whole lists.
struct ItemView {
  QString text;
  bool enabled, checkable, checked;
  bool operator==(const ItemView&) const = default;
};

QList<ItemView> itemsOf(const QMenu* menu) {
  QList<ItemView> items;
  // Separators are left out, so an index into the result counts real items only: top[3] is the
  // fourth item, however the menu is divided.
  for (const QAction* a : menu->actions())
    if (!a->isSeparator()) items.push_back({a->text(), a->isEnabled(), a->isCheckable(), a->isChecked()});
  return items;
}

}  // namespace

class LearningAidsMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }
  // The tests share one running program, so the commands recorded by an earlier test are dropped
  // before the next one compares the list.
  void init() { program.sent.clear(); }

  void theMenuOffersTheAidsInOrderGreyedByMode();
  void choosingANameStyleChecksItAlone();
  void theRecordShowsItsChartsOrSaysItIsEmpty();

 private:
  // Opens the menu, reads it (and its submenu) and closes it.
  void readMenu(QList<ItemView>& top, QList<ItemView>& names) {
    // Set up before the press that opens the menu. Callers read both lists as soon as readMenu
    // returns, without waiting, so this callback must have run by the time mousePress comes back.
    whenPopupShown([&](QWidget* popup) {
      auto* menu = static_cast<QMenu*>(popup);
      top = itemsOf(menu);
      for (const QAction* a : menu->actions())
        if (a->menu() && a->text() == "音名") names = itemsOf(a->menu());
      popup->close();
    });
    QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
  }

  shell_test::StartedProgram program;
};

void LearningAidsMenuTest::theMenuOffersTheAidsInOrderGreyedByMode() {
  QList<ItemView> top, names;
  readMenu(top, names);
  // The flags are enabled, checkable, checked. "正解を表示" with false, true, false is thus a check
  // item, greyed in this mode and not ticked.
  const QList<ItemView> keyboardMode = {
      {"ヘルプ", true, false, false},        {"バージョン情報", true, false, false}, {"音名", true, false, false},
      {"正解を表示", false, true, false},    {"もう一度聞く", false, false, false},  {"正解を残す", false, true, false},
      {"自分の答えを聞く", false, false, false}, {"譜表", true, false, false},        {"音域...", true, true, false},
      {"苦手な音を多く", false, true, false}, {"弾くまで待つ", true, true, false},
      {"鍵盤で答える", false, true, false},  {"主和音を先に聞く", false, true, false}, {"言語", true, false, false},
      {"モード", true, false, false},         {"ローラーと音量", true, false, false},
      {"開く...", true, false, false},       {"保存...", true, false, false},
      {"名前を付けて保存...", true, false, false}, {"成績の記録...", true, false, false},
      {"調号", true, false, false},          {"臨時記号", true, false, false},
      {"MIDI機器を接続し直す", true, false, false},
  };
  QCOMPARE(top, keyboardMode);
  const QList<ItemView> noNames = {
      {"表示しない", true, true, true}, {"C D E", true, true, false}, {"ドレミ", true, true, false}};
  QCOMPARE(names, noNames);

  // In Hearing mode the answer can be chosen; the question again only while
  // a played question waits for its answer.
  route(CMD_MODE_HEARING);
  readMenu(top, names);
  // Indices follow the list above: 3 is "正解を表示", 4 is "もう一度聞く".
  QVERIFY(top[3].enabled);
  QVERIFY(!top[4].enabled);
  // The phase is written directly instead of playing a question. It goes back to Ready, and the
  // mode to Keyboard, because the next test uses the same program.
  forceState().phase() = Phase::Input;
  readMenu(top, names);
  QVERIFY(top[4].enabled);
  forceState().phase() = Phase::Ready;
  route(CMD_MODE_KEYBOARD);
}

void LearningAidsMenuTest::choosingANameStyleChecksItAlone() {
  // As a user does it: onto 音名, open its submenu, click ドレミ.
  whenPopupShown([&](QWidget* popup) {
    auto* menu = static_cast<QMenu*>(popup);
    for (QAction* a : menu->actions())
      if (a->menu() && a->text() == "音名") menu->setActiveAction(a);
    // The submenu's handler has to be in place before the Right key below opens it; that key acts
    // on the item just made active.
    whenPopupShown([](QWidget* submenu) {
      auto* names = static_cast<QMenu*>(submenu);
      // Position 2 is "ドレミ". Unlike itemsOf, this counts every action, so a separator placed
      // before it would shift the index.
      QAction* solfege = names->actions().at(2);
      QTest::mouseClick(names, Qt::LeftButton, {}, names->actionGeometry(solfege).center());
    });
    QTest::keyClick(menu, Qt::Key_Right);
  });
  QTest::mousePress(mainWindow(), Qt::RightButton, {}, QPoint(400, 300));
  // Compares the whole list, so a second command sent by the same click would fail too.
  QTRY_COMPARE(program.sent, std::vector<int>{CMD_MENU_NAMES_SOLFEGE});
  QCOMPARE(running().mainView.noteNames(), int32_t(SolfegeNames));

  QList<ItemView> top, names;
  // The menu is opened afresh to see the check move: the first entry, ticked at the start, must
  // now be clear.
  readMenu(top, names);
  QCOMPARE(names[0].checked, false);
  QCOMPARE(names[1].checked, false);
  QCOMPARE(names[2].checked, true);
  route(CMD_MENU_NAMES_NONE);
}

void LearningAidsMenuTest::theRecordShowsItsChartsOrSaysItIsEmpty() {
  QString emptyText;
  // Without the label emptyText stays empty and the check below fails. This case comes first,
  // since the entries appended later would end the empty state.
  whenModalShown([&](QWidget* dialog) {
    if (auto* label = dialog->findChild<QLabel*>("progressEmpty")) emptyText = label->text();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  route(CMD_MENU_HISTORY);
  QVERIFY(emptyText.startsWith("まだ記録がありません。"));

  // One entry of each kind, so best and latest agree and the count is 1: 60 for Hearing, and 4200
  // with stage 2 for Game.
  QVERIFY(appendProgress({"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 2, 60, 0}));
  QVERIFY(appendProgress({"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2}));
  QStringList summaries;
  QList<QSize> charts;
  QString title;
  // Texts and pixmap sizes are copied out while the dialog is open, then OK is clicked to close
  // it.
  whenModalShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    for (const QLabel* label : dialog->findChildren<QLabel*>("progressSummary")) summaries << label->text();
    for (const QLabel* label : dialog->findChildren<QLabel*>("progressChart")) charts << label->pixmap().size();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  route(CMD_MENU_HISTORY);
  QCOMPARE(title, QString("成績の記録"));
  QCOMPARE(summaries, (QStringList{"最高 60点　最新 60点　1回", "最高 4200点　最新 4200点（ステージ2）　1回"}));
  QCOMPARE(charts, (QList<QSize>{{PROGRESS_CHART_WIDTH, PROGRESS_CHART_HEIGHT}, {PROGRESS_CHART_WIDTH, PROGRESS_CHART_HEIGHT}}));
}

QTEST_MAIN(LearningAidsMenuTest)
#include "learning_aids_menu_test.moc"
