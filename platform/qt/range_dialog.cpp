// The range of notes to practise: two lists of the same note names, the span's
// lowest and highest note; OK sets it, 指定しない takes it away. A span must
// hold at least two notes, so OK waits until the highest is above the lowest.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/translation.h"
#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"

namespace platform {

namespace {

// Asks for a span in a modal dialog and hands the answer back by value. askNoteSpan fills two
// lists through nameList, so a note is known throughout by its index in noteNames, and comparing
// indexes compares pitches as long as the names run from low to high. The buttons' handlers write
// the answer into a local that is returned after the event loop ends.
QComboBox* nameList(const std::vector<std::string>& names, int current, QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
  list->setCurrentIndex(current);
  return list;
}

}  // namespace

SpanChoice askNoteSpan(const std::vector<std::string>& noteNames, int lowest, int highest, bool keysNotes,
                       bool blackKeysOffered, bool blackKeys) {
  QDialog dialog(mainWindow());
  dialog.setObjectName("rangeDialog");
  dialog.setWindowTitle(QString::fromUtf8(translated("音域")));
  auto* layout = new QVBoxLayout(&dialog);
  const char* caption = keysNotes ? textToTranslate("ヒアリングとミニゲームで使う、調の音（♯・♭を含む）の範囲")
                                  : textToTranslate("ヒアリングとミニゲームで使う白鍵の範囲");
  layout->addWidget(new QLabel(QString::fromUtf8(translated(caption)), &dialog));
  auto* form = new QFormLayout;
  QComboBox* low = nameList(noteNames, lowest, &dialog);
  low->setObjectName("rangeLowest");
  QComboBox* high = nameList(noteNames, highest, &dialog);
  high->setObjectName("rangeHighest");
  form->addRow(QString::fromUtf8(translated("いちばん低い音：")), low);
  form->addRow(QString::fromUtf8(translated("いちばん高い音：")), high);
  layout->addLayout(form);
  // Stays null when black keys are not offered; the OK handler then answers false, whatever
  // `blackKeys` was.
  QCheckBox* black = nullptr;
  if (blackKeysOffered) {
    black = new QCheckBox(QString::fromUtf8(translated("ミニゲームに黒鍵も出す（調の外の音も）")), &dialog);
    black->setObjectName("rangeBlackKeys");
    black->setChecked(blackKeys);
    layout->addWidget(black);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* clear = buttons->addButton(QString::fromUtf8(translated("指定しない")), QDialogButtonBox::ResetRole);
  clear->setObjectName("rangeClear");
  layout->addWidget(buttons);

  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // With both lists at index 3 OK is greyed; moving the highest to 4 enables it. The pointers are
  // captured by value.
  auto allowOk = [=] { ok->setEnabled(high->currentIndex() > low->currentIndex()); };
  QObject::connect(low, &QComboBox::currentIndexChanged, &dialog, allowOk);
  QObject::connect(high, &QComboBox::currentIndexChanged, &dialog, allowOk);
  // The lists got their starting indexes before the connections were made, so the first check has
  // to be run by hand.
  allowOk();

  // Cancel and Escape leave this untouched, so the caller gets a default-made SpanChoice. The
  // handlers hold it by reference, which works because they run inside exec, before this function
  // returns.
  SpanChoice choice;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    choice = {SpanAnswer::Set, low->currentIndex(), high->currentIndex(), black != nullptr && black->isChecked()};
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A button with the reset role sets off neither accepted nor rejected, so it needs a handler of
  // its own.
  QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
    choice = {SpanAnswer::Cleared, 0, 0};
    dialog.accept();
  });
  dialog.setFixedSize(dialog.sizeHint());
  dialog.exec();
  return choice;
}

}  // namespace platform
