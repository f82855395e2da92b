// The main window: a fixed 780 x 456 client area showing the back buffer,
// whose Qt events become the routing function's events.
#pragma once

#include <QTimer>
#include <QWidget>

namespace platform {

class MainWindowWidget : public QWidget {
  Q_OBJECT

 public:
  MainWindowWidget();

  void armTimer(int intervalMs);
  void disarmTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTimer timer;  // TIMER_MAIN
};

// The one main window, or null before it exists.
MainWindowWidget* mainWindow();

}  // namespace platform
