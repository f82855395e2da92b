// The file dialogs of the staff's files and the question asked before
// changes are dropped: Qt's own, modal and owned by the main window.
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "base/translation.h"
#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"

namespace platform {

namespace {

QStringList filterList(const std::vector<std::string>& filters) {
  QStringList list;
  for (const std::string& f : filters) list << QString::fromStdString(f);
  return list;
}

// Qt's own dialog on every desktop, so that it looks and answers alike
// everywhere, the tests' display included.
std::string runFileDialog(QFileDialog& dialog, const std::vector<std::string>& filters, int* chosenFilter) {
  // The options are set before exec(), which blocks in a nested event loop until the user answers.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(filterList(filters));
  dialog.setObjectName("staffFileDialog");
  // An empty string stands for a dismissed dialog, and chosenFilter is then left as the caller set
  // it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The position within `filters`, counted from 0: with three filters and the second selected this
  // gives 1. indexOf answers -1 when the text is not in the list, and max turns that into 0, so
  // the result is never negative.
  if (chosenFilter) *chosenFilter = std::max(0, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

std::string chooseFileToOpen(const char* caption, const std::string& folder, const std::vector<std::string>& filters) {
  QFileDialog dialog(mainWindow(), QString::fromUtf8(caption), QString::fromStdString(folder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return runFileDialog(dialog, filters, nullptr);
}

// chosenFilter is 0 after a cancel too, so only the empty result tells a cancel from a choice of
// the first filter. No default suffix is set on the dialog, so a name typed without an extension
// gets none here.
std::string chooseFileToSave(const char* caption, const std::string& folder, const std::vector<std::string>& filters,
                             int& chosenFilter) {
  QFileDialog dialog(mainWindow(), QString::fromUtf8(caption), QString::fromStdString(folder));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  chosenFilter = 0;
  return runFileDialog(dialog, filters, &chosenFilter);
}

// The music folder comes before the documents folder. Qt can name a standard folder that was never
// created, hence the exists() test; the home folder is the last resort.
std::string defaultDocumentFolder() {
  for (const auto location : {QStandardPaths::MusicLocation, QStandardPaths::DocumentsLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QDir(folder).exists()) return folder.toStdString();
  }
  return QDir::homePath().toStdString();
}

Answer askYesNoCancel(const char* text, const char* caption, Answer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(caption), QString::fromUtf8(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, mainWindow());
  // In the program's language: Qt's own buttons would speak Qt's.
  box.button(QMessageBox::Yes)->setText(QString::fromUtf8(translated("はい")));
  box.button(QMessageBox::No)->setText(QString::fromUtf8(translated("いいえ")));
  box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(translated("キャンセル")));
  // This decides only what Enter presses at first; Escape and closing the box mean Cancel whatever
  // defaultAnswer is.
  box.setDefaultButton(defaultAnswer == Answer::Yes  ? QMessageBox::Yes
                       : defaultAnswer == Answer::No ? QMessageBox::No
                                                     : QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  box.setObjectName("dropChangesQuestion");
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

// Does nothing while there is no main window; the title is not kept for a later one.
void setWindowTitle(const std::string& utf8Title) {
  if (MainWindowWidget* window = mainWindow()) window->setWindowTitle(QString::fromStdString(utf8Title));
}

}  // namespace platform
