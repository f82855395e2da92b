// A modal dialog built from a dialog template of the resources: caption,
// size and control rectangles in dialog units, the template's font.
#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace platform {

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateDialog(QWidget* owner, const QJsonObject& dialogTemplate, const DialogProc& proc);

  // Init for the procedure, then the nested event loop until it ends the
  // dialog; answers the result it ended with.
  int run();
  void setItemText(int itemId, const QString& text);
  void end(int result);

  // Dialog units to pixels, from the base units of the dialog's font.
  QRect toPixels(int x, int y, int width, int height) const;

  // A control as placed, and the template's place for it.
  struct Control {
    QWidget* widget;
    QRect original;
    int sideRoom;  // the room its text leaves on its sides together
  };
  const std::vector<Control>& placedControls() const { return controls; }
  // The width the control's text needs, with its side room.
  int neededWidth(const Control& control) const;

 protected:
  // Escape and the close box: a cancel command the procedure may ignore.
  void reject() override;

 private:
  void addControl(const QJsonObject& control);
  QRect rectOf(const QJsonObject& control) const;
  void sendCommand(int commandId);
  // Widens each control whose translated text is wider than its place,
  // moving what stands to its right and widening the dialog; with the
  // source texts everything keeps the template's place.
  void fitTexts();

  const DialogProc& proc;
  int baseX = 1;
  int baseY = 1;
  bool ended = false;
  int endResult = 0;
  std::map<int, QWidget*> items;
  // The label made last, while it is the control before the one being made.
  QLabel* caption = nullptr;
  std::vector<Control> controls;
  QSize templateSize;
};

}  // namespace platform
