// The staff's files in the real window: Qt's file dialogs from the menu's
// commands and the keys Ctrl+S and Ctrl+O, the title, and the question
// before unsaved notes are dropped.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>

#include "tests/support/running_program.h"
#include "tests/widget/shell_fixture.h"

using platform::mainWindow;
using shell_test::route;
using shell_test::whenModalShown;

class StaffFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program.start(); }
  void cleanupTestCase() { program.stop(); }

  void savedNotesOpenAgainThroughTheDialogsAndKeys();
  void exitAsksAboutUnsavedNotesInJapanese();

 private:
  void clickNote(uint16_t time, uint8_t pitch) {
    const Point p = notePosition(running().mainView.layout_, {time, Whole, pitch, 0});
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, QPoint(p.x + 2, p.y));
  }
  // Answers the next file dialog with `path`, noting the filters it offered.
  // The name is typed into the dialog's field: selectFile() leaves the field
  // alone once it has the focus, which it may have by then.
  void answerFileDialog(const QString& path, QStringList* filters = nullptr) {
    whenModalShown([path, filters](QWidget* shown) {
      auto* dialog = qobject_cast<QFileDialog*>(shown);
      QVERIFY(dialog);
      if (filters) *filters = dialog->nameFilters();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      name->setText(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }

  shell_test::StartedProgram program;
};

void StaffFilesTest::savedNotesOpenAgainThroughTheDialogsAndKeys() {
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti"));
  clickNote(0, 60);
  clickNote(64, 67);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti"));
  const std::vector<NoteEvent> written(running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + 2);

  QStringList filters;
  answerFileDialog(program.path("tune.mxl"), &filters);
  route(CMD_MENU_SAVE_AS);
  QCOMPARE(filters, (QStringList{"MIDI (*.mid *.midi)", "MusicXML (*.musicxml *.xml)", "MusicXML 圧縮 (*.mxl)"}));
  QVERIFY(QFileInfo(program.path("tune.mxl")).size() > 0);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti - tune.mxl"));

  // Ctrl+S saves to the same file with no dialog: keys go to the active window.
  mainWindow()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
  clickNote(128, 64);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti - *tune.mxl"));
  QTest::keyClick(mainWindow(), Qt::Key_S, Qt::ControlModifier);
  QTRY_COMPARE(mainWindow()->windowTitle(), QString("Velanti - tune.mxl"));

  route(CMD_NEW);
  QCOMPARE(running().noteSequence.userCount(), 0);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti"));

  // Ctrl+O opens the open dialog, which offers every format at once.
  answerFileDialog(program.path("tune.mxl"), &filters);
  QTest::keyClick(mainWindow(), Qt::Key_O, Qt::ControlModifier);
  QTRY_COMPARE(running().noteSequence.userCount(), 3);
  QCOMPARE(filters, QStringList{"MIDI・MusicXML (*.mid *.midi *.musicxml *.mxl *.xml)"});
  QCOMPARE(running().noteSequence.userNotes[0], written[0]);
  QCOMPARE(running().noteSequence.userNotes[1], written[1]);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti - tune.mxl"));
  route(CMD_NEW);
}

void StaffFilesTest::exitAsksAboutUnsavedNotesInJapanese() {
  answerFileDialog(program.path("lesson.mid"));
  route(CMD_MENU_SAVE_AS);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti - lesson.mid"));
  clickNote(0, 72);
  QStringList buttons;
  whenModalShown([&buttons](QWidget* shown) {
    auto* box = qobject_cast<QMessageBox*>(shown);
    QVERIFY(box);
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    box->button(QMessageBox::Cancel)->click();
  });
  route(CMD_EXIT);
  buttons.sort();
  QCOMPARE(buttons, (QStringList{"いいえ", "はい", "キャンセル"}));
  // Cancelled: the program runs on with its notes, the settings unsaved.
  QVERIFY(mainWindow()->isVisible());
  QCOMPARE(running().noteSequence.userCount(), 1);
  QVERIFY(!QFileInfo::exists(program.path("vk.ini")));

  whenModalShown([](QWidget* shown) { qobject_cast<QMessageBox*>(shown)->button(QMessageBox::No)->click(); });
  route(CMD_NEW);
  QCOMPARE(running().noteSequence.userCount(), 0);
}

QTEST_MAIN(StaffFilesTest)
#include "staff_files_test.moc"
