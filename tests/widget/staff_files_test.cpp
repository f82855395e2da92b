// The staff's files in the real window: Qt's file dialogs from the menu's
// commands and the keys Ctrl+S and Ctrl+O, the title, and the question
// before unsaved notes are dropped.
#include <QFile>
#include <QFileDialog>
#include <QTimer>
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
  void aLargeFileIsReadWhileTheWindowGoesOn();

 private:
  void clickNote(uint16_t time, uint8_t pitch) {
    const Point p = notePosition(running().mainView.layout(), {time, unitsOf(NoteLength::Whole), pitch, 0});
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

// The file is read off the main thread: the command returns with the staff
// as it was, the event loop turns (timers, repaints) while the reading goes
// on, and the staff changes once it is done. A New meanwhile drops it.
void StaffFilesTest::aLargeFileIsReadWhileTheWindowGoesOn() {
  route(CMD_NEW);
  // Sixteen MiB of a step's text before its letter: slow to read whole.
  const std::string score = "<score-partwise><part id=\"P1\"><measure><note><pitch><step>" +
                            std::string((size_t(16) << 20) - 200, ' ') +
                            "C</step><octave>4</octave></pitch><duration>4</duration></note></measure></part>"
                            "</score-partwise>";
  QFile file(program.path("large.musicxml"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(score.data(), qint64(score.size())), qint64(score.size()));
  file.close();

  // Turns of the event loop while the staff is still empty.
  int turnsWhileReading = 0;
  QTimer turning;
  turning.setInterval(1);
  connect(&turning, &QTimer::timeout, [&] { turnsWhileReading += running().noteSequence.userCount() == 0 ? 1 : 0; });
  turning.start();
  answerFileDialog(program.path("large.musicxml"));
  route(CMD_MENU_OPEN);
  QCOMPARE(running().noteSequence.userCount(), 0);
  QTRY_COMPARE_WITH_TIMEOUT(running().noteSequence.userCount(), 1, 10000);
  QVERIFY2(turnsWhileReading > 0, "the event loop did not turn while the file was read");
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti - large.musicxml"));

  // Begun again, then New before it is read: the staff stays empty.
  answerFileDialog(program.path("large.musicxml"));
  route(CMD_MENU_OPEN);
  route(CMD_NEW);
  QCOMPARE(running().noteSequence.userCount(), 0);
  QTest::qWait(1500);
  QCOMPARE(running().noteSequence.userCount(), 0);
  QCOMPARE(mainWindow()->windowTitle(), QString("Velanti"));
}

QTEST_MAIN(StaffFilesTest)
#include "staff_files_test.moc"
