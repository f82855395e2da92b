// The floor of the start-up and memory figures: a bare Qt window of the
// program's client size, filled with the colour the start-up benchmark waits
// for, and nothing else (no bitmaps, no fonts, no synthesiser).
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(208, 240, 0)); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FloorWindow window;
  window.setWindowTitle("Floor");
  window.setFixedSize(780, 456);
  window.show();
  return app.exec();
}
