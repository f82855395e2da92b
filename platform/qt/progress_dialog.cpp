// The record of progress: the charts the logic drew, each under its title and
// over its figures, two to a row.
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "base/translation.h"
#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/opaque_image.h"

namespace platform {

namespace {

// Builds the whole dialog anew on each call and returns only when it is closed. The main panels
// fill a grid, or emptyText takes its place when there are none, and the weak notes follow in a
// single row below. Both kinds of panel are made by panelWidget, which gets its pictures through
// pixmapOf.
constexpr int PANELS_PER_ROW = 2;

QPixmap pixmapOf(const Image& image) { return QPixmap::fromImage(opaqueImage(image)); }

// The box belongs to `parent`, and its labels to the box, so the caller deletes nothing.
QWidget* panelWidget(const ProgressPanel& panel, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromStdString(panel.title), parent);
  auto* layout = new QVBoxLayout(box);
  auto* chart = new QLabel(box);
  chart->setObjectName("progressChart");
  chart->setPixmap(pixmapOf(panel.chart));
  layout->addWidget(chart);
  // One date is enough for the row: the other label is then blank, and the stretch still holds the
  // first at the left edge and the last at the right.
  if (!panel.firstDate.empty() || !panel.lastDate.empty()) {
    auto* dates = new QHBoxLayout;
    auto* first = new QLabel(QString::fromStdString(panel.firstDate), box);
    auto* last = new QLabel(QString::fromStdString(panel.lastDate), box);
    first->setObjectName("progressFirstDate");
    last->setObjectName("progressLastDate");
    dates->addWidget(first);
    dates->addStretch(1);
    dates->addWidget(last);
    layout->addLayout(dates);
  }
  if (!panel.map.empty()) {
    auto* map = new QLabel(box);
    map->setObjectName("progressMap");
    map->setPixmap(pixmapOf(panel.map));
    layout->addWidget(map);
  }
  auto* summary = new QLabel(QString::fromStdString(panel.summary), box);
  summary->setObjectName("progressSummary");
  layout->addWidget(summary);
  return box;
}

}  // namespace

void showProgressDialog(const std::vector<ProgressPanel>& panels, const std::string& emptyText,
                        const std::vector<ProgressPanel>& weakNotes) {
  QDialog dialog(mainWindow());
  dialog.setObjectName("progressDialog");
  dialog.setWindowTitle(QString::fromUtf8(translated("成績の記録")));
  auto* layout = new QVBoxLayout(&dialog);
  // Only the main panels decide this, so the empty text can stand above a row of weak notes.
  if (panels.empty()) {
    auto* empty = new QLabel(QString::fromStdString(emptyText), &dialog);
    empty->setObjectName("progressEmpty");
    empty->setMargin(12);
    layout->addWidget(empty);
  } else {
    auto* grid = new QGridLayout;
    // Filled row by row: with two to a row, panel 3 goes to row 1, column 1.
    for (size_t i = 0; i < panels.size(); ++i)
      grid->addWidget(panelWidget(panels[i], &dialog), int(i) / PANELS_PER_ROW, int(i) % PANELS_PER_ROW);
    layout->addLayout(grid);
  }
  if (!weakNotes.empty()) {
    auto* row = new QHBoxLayout;
    for (const ProgressPanel& panel : weakNotes) {
      QWidget* box = panelWidget(panel, &dialog);
      box->setObjectName("weakNotesPanel");
      row->addWidget(box);
    }
    layout->addLayout(row);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // Comes after everything is added, because the size hint counts only what the layout already
  // holds.
  dialog.setFixedSize(dialog.sizeHint());
  dialog.exec();
}

}  // namespace platform
