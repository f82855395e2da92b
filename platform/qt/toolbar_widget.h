// The toolbar child of the main window: one raised picture button for each
// button of the program's table, after a leading separator.
#pragma once

#include <QHelpEvent>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

class ToolbarWidget : public QToolBar {
  Q_OBJECT

 public:
  ToolbarWidget(QWidget* parent, const ToolbarButtonSpec* buttons, int count);
  ~ToolbarWidget() override;

  // The state byte of the first button with `commandId`; 0 when none has it.
  uint8_t state(int commandId) const;
  void setState(int commandId, uint8_t state);
  // Each button's accessible name: its tooltip's words in the language now.
  void nameButtons();

  int buttonCount() const { return int(buttons.size()); }
  QToolButton* buttonAt(int position) const { return buttons[size_t(position)].widget; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct Button {
    int commandId;
    uint8_t state;
    QToolButton* widget;
  };

  QToolButton* makeButton(const QPixmap& strip, int image);
  void display(const Button& button);
  // The words of a button's tooltip, empty for a button without one.
  QString tooltipText(int commandId) const;
  void onClicked(size_t index);
  void showTooltip(QHelpEvent* event);

  std::vector<Button> buttons;
};

// The toolbar, or null before it is created.
ToolbarWidget* toolbarWidget();

}  // namespace platform
