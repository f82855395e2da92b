// The real toolbar on the real main window: states shown, clicks routed as
// commands, tooltips from the string table.
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QtTest>

#include "platform/platform.h"
#include "platform/qt/toolbar_widget.h"
#include "shell/toolbar.h"
#include "shell_fixture.h"

using platform::toolbarWidget;
using shell_test::route;

namespace {

// The toolbar's table: command and initial state by position.
struct Row {
  // 0 marks a blank position, which has no command and so no state to ask the platform for.
  int commandId;
  // Bit 4 is enabled and bit 1 is checked, as verifyButtonsShowTheirStates() reads them: 5 is
  // enabled and checked, 4 enabled only, and 16 has neither bit, so the button is greyed.
  uint8_t state;
};
// The index is the button's position on the bar, which the position columns of the data tables
// also use, so a button added or moved here shifts those rows and the tooltip texts too. The
// blanks are 6, 10 and 15.
constexpr Row INITIAL[18] = {
    {CMD_NEW, 4},  {CMD_ERASER, 4}, {CMD_UNDO, 4},          {CMD_WHOLE, 5},       {CMD_HALF, 4},         {CMD_QUARTER, 4},
    {0, 16},       {CMD_PLAY, 4},   {CMD_STOP, 16},         {CMD_CHECK, 16},      {0, 16},               {CMD_MODE_KEYBOARD, 5},
    {CMD_MODE_RECORD, 4}, {CMD_MODE_HEARING, 4}, {CMD_MODE_GAME, 4}, {0, 16}, {CMD_HELP, 4}, {CMD_EXIT, 4},
};

using StateList = QList<QPair<int, int>>;

}  // namespace

// One started program serves all the cases, so a state left by one would reach the next; init()
// puts it back before each case and each data row.
class ToolbarTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }
  void init();

  void isARowOfRaisedButtonsAlongTheTop();
  void showsTheInitialStates();
  void clickSendsItsCommandAndNeverChangesAStateItself_data();
  void clickSendsItsCommandAndNeverChangesAStateItself();
  void tooltipShowsTheStringTableText_data();
  void tooltipShowsTheStringTableText();

 private:
  void verifyButtonsShowTheirStates();

  shell_test::StartedProgram program;
};

// Every case starts from the start-up state: Keyboard, Whole, nothing playing.
void ToolbarTest::init() {
  // Stop is routed only while its enabled bit is set, that is, when an earlier row such as "play"
  // left it available.
  if (platform::toolbarState(CMD_STOP) & 4) route(CMD_STOP);
  // The mode goes first: Hearing and Game leave Whole greyed at 16 with Half checked, and Whole
  // can be chosen again only once Keyboard mode is back.
  route(CMD_MODE_KEYBOARD);
  route(CMD_WHOLE);
  QToolTip::hideText();
  // Cleared last, so that nothing logged during the reset gets into the exact comparison of what a
  // click sent.
  program.sent.clear();
}

// Compares each widget with the platform's present state, taking only the command ids from
// INITIAL, so it holds after any click as well as at the start. A blank counts as 16: it must be
// disabled and unchecked.
void ToolbarTest::verifyButtonsShowTheirStates() {
  for (int i = 0; i < toolbarWidget()->buttonCount(); ++i) {
    const QToolButton* button = toolbarWidget()->buttonAt(i);
    const uint8_t state = INITIAL[i].commandId ? platform::toolbarState(INITIAL[i].commandId) : 16;
    QVERIFY2(button->isEnabled() == bool(state & 4), qPrintable(QString("button %1").arg(i)));
    QVERIFY2(button->isChecked() == bool(state & 1), qPrintable(QString("button %1").arg(i)));
  }
}

void ToolbarTest::isARowOfRaisedButtonsAlongTheTop() {
  platform::ToolbarWidget* bar = toolbarWidget();
  QVERIFY(bar);
  QCOMPARE(bar->parentWidget(), platform::mainWindow());
  QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
  QCOMPARE(bar->width(), 780);
  QVERIFY(!bar->isMovable());
  QVERIFY(!bar->isFloatable());
  QCOMPARE(bar->buttonCount(), 18);

  // A gap before the first button, then one row from left to right.
  const int separator = bar->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, bar);
  QVERIFY(bar->buttonAt(0)->x() >= separator);
  for (int i = 0; i < 18; ++i) {
    const QToolButton* button = bar->buttonAt(i);
    QVERIFY(button->isVisible());
    QVERIFY(!button->autoRaise());
    QCOMPARE(button->iconSize(), QSize(30, 34));
    QVERIFY(button->width() >= 30 && button->height() >= 34);
    // QRect::right() is x + width - 1, so a button 30 wide at x 0 ends at 29 and a neighbour
    // touching it at x 30 passes.
    if (i > 0) QVERIFY(button->x() >= bar->buttonAt(i - 1)->geometry().right());
    QCOMPARE(button->y(), bar->buttonAt(0)->y());
  }
  QVERIFY(bar->buttonAt(17)->geometry().right() < 780);
  // The view's staff begins at y 78: the toolbar must not cover it.
  QVERIFY(bar->height() < 78);
}

void ToolbarTest::showsTheInitialStates() {
  for (int i = 0; i < 18; ++i)
    if (INITIAL[i].commandId) QCOMPARE(int(platform::toolbarState(INITIAL[i].commandId)), int(INITIAL[i].state));
  verifyButtonsShowTheirStates();
}

// "after" names only the states a row pins down. An empty list still leaves the sent command and
// the match between widgets and states to be checked.
void ToolbarTest::clickSendsItsCommandAndNeverChangesAStateItself_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("sent");  // 0: nothing sent
  QTest::addColumn<StateList>("after");

  QTest::newRow("new") << 0 << int(CMD_NEW) << StateList{{CMD_NEW, 4}, {CMD_WHOLE, 5}};
  QTest::newRow("eraser takes the check from whole")
      << 1 << int(CMD_ERASER) << StateList{{CMD_ERASER, 5}, {CMD_WHOLE, 4}};
  QTest::newRow("undo") << 2 << int(CMD_UNDO) << StateList{{CMD_UNDO, 4}};
  // A checkable Qt button can toggle itself when clicked; here the command is still sent and the
  // check must stay.
  QTest::newRow("checked whole stays checked") << 3 << int(CMD_WHOLE) << StateList{{CMD_WHOLE, 5}};
  QTest::newRow("half") << 4 << int(CMD_HALF) << StateList{{CMD_HALF, 5}, {CMD_WHOLE, 4}};
  QTest::newRow("quarter") << 5 << int(CMD_QUARTER) << StateList{{CMD_QUARTER, 5}, {CMD_WHOLE, 4}};
  QTest::newRow("first blank") << 6 << 0 << StateList{};
  QTest::newRow("play") << 7 << int(CMD_PLAY) << StateList{};
  QTest::newRow("greyed stop") << 8 << 0 << StateList{{CMD_STOP, 16}};
  QTest::newRow("greyed check") << 9 << 0 << StateList{{CMD_CHECK, 16}};
  QTest::newRow("second blank") << 10 << 0 << StateList{};
  QTest::newRow("checked keyboard mode stays checked")
      << 11 << int(CMD_MODE_KEYBOARD) << StateList{{CMD_MODE_KEYBOARD, 5}, {CMD_MODE_RECORD, 4}};
  QTest::newRow("record mode") << 12 << int(CMD_MODE_RECORD)
                               << StateList{{CMD_MODE_RECORD, 5}, {CMD_MODE_KEYBOARD, 4}, {CMD_WHOLE, 5}};
  // The check moves from Whole to Half because Whole goes from 5 to 16; record mode above leaves
  // it on Whole.
  QTest::newRow("hearing mode greys whole and quarter")
      << 13 << int(CMD_MODE_HEARING)
      << StateList{{CMD_MODE_HEARING, 5}, {CMD_MODE_KEYBOARD, 4}, {CMD_WHOLE, 16}, {CMD_HALF, 5}, {CMD_QUARTER, 16}};
  QTest::newRow("game mode") << 14 << int(CMD_MODE_GAME)
                             << StateList{{CMD_MODE_GAME, 5}, {CMD_WHOLE, 16}, {CMD_HALF, 5}, {CMD_QUARTER, 16}};
  QTest::newRow("third blank") << 15 << 0 << StateList{};
  QTest::newRow("help") << 16 << int(CMD_HELP) << StateList{{CMD_HELP, 4}};
  // Exit ends the event loop; the shell window test clicks it inside one.
}

void ToolbarTest::clickSendsItsCommandAndNeverChangesAStateItself() {
  QFETCH(int, position);
  QFETCH(int, sent);
  QFETCH(StateList, after);

  QTest::mouseClick(toolbarWidget()->buttonAt(position), Qt::LeftButton);

  // A 0 becomes an empty list, and comparing whole lists also catches a command sent twice.
  const std::vector<int> expected = sent ? std::vector<int>{sent} : std::vector<int>{};
  QCOMPARE(program.sent, expected);
  for (const auto& [commandId, state] : after) QCOMPARE(int(platform::toolbarState(commandId)), state);
  verifyButtonsShowTheirStates();
}

void ToolbarTest::tooltipShowsTheStringTableText_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("text");  // empty: no tooltip
  const char* texts[18] = {"新規作成", "音符消去",   "元に戻す", "全音符",     "２分音符", "４分音符",
                           "",         "プレイ",     "ストップ", "チェック",   "",         "ノーマルモード",
                           "録音",     "ヒアリング", "ミニゲーム", "",        "ヘルプ",   "終了"};
  for (int i = 0; i < 18; ++i)
    QTest::newRow(qPrintable(QString("button %1").arg(i))) << i << QString::fromUtf8(texts[i]);
}

void ToolbarTest::tooltipShowsTheStringTableText() {
  QFETCH(int, position);
  QFETCH(QString, text);
  // QToolTip::hideText() in init() may hide the tip only after a delay, so the previous row's tip
  // has to be gone before this one is asked for.
  QTRY_VERIFY(!QToolTip::isVisible());

  QToolButton* button = toolbarWidget()->buttonAt(position);
  const QPoint centre = button->rect().center();
  // The help event is sent straight to the button, which spares the test the hover delay; it needs
  // the point in both button and screen coordinates.
  QHelpEvent request(QEvent::ToolTip, centre, button->mapToGlobal(centre));
  QApplication::sendEvent(button, &request);

  if (text.isEmpty()) {
    // Absence can't be polled for, so a tip gets 50 ms in which to appear wrongly.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
  } else {
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
  }
}

QTEST_MAIN(ToolbarTest)
#include "toolbar_test.moc"
