// The real program started as its entry starts it, for the widget tests of
// the shell: in a temporary working directory (the settings file lands
// there), with every command from the toolbar and the menu observed.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "base/window_events.h"
#include "platform/shell_entry.h"
#include "platform/qt/application.h"
#include "platform/qt/main_window_widget.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"

namespace shell_test {

class StartedProgram {
 public:
  void start() {
    QVERIFY(workingDirectory.isValid());
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(workingDirectory.path());
    platform::setCommandObserver([this](int id) { sent.push_back(id); });
    // The program made, if the test has not made it, before its window.
    running();
    platform::startUp();
    QVERIFY(QTest::qWaitForWindowExposed(platform::mainWindow()));
  }

  void stop() {
    platform::setCommandObserver({});
    platform::shutDown();
    QDir::setCurrent(previousDirectory);
  }

  QString path(const QString& name) const { return workingDirectory.filePath(name); }

  std::vector<int> sent;  // the commands the platform's controls sent

 private:
  QTemporaryDir workingDirectory;
  QString previousDirectory;
};

// The submenu of `menu` whose item reads `title`, or null.
inline const QMenu* submenu(const QMenu& menu, const QString& title) {
  for (const QAction* a : menu.actions())
    if (a->menu() && a->text() == title) return a->menu();
  return nullptr;
}

// Calls `answer` with the modal dialog (or the pop-up menu) once it is shown,
// from inside its nested event loop: the way a user answers it.
inline void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, find, answer] {
    QWidget* shown = find();
    if (!shown || !shown->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(shown);
    // A failed check inside the answer must not leave the test waiting on
    // a dialog that nobody closes.
    if (QTest::currentTestFailed()) {
      if (auto* dialog = qobject_cast<QDialog*>(shown))
        dialog->done(-1);
      else
        shown->close();
    }
  });
  poll->start();
}

inline void whenModalShown(std::function<void(QWidget*)> answer) {
  whenShown([] { return QApplication::activeModalWidget(); }, std::move(answer));
}

inline void whenPopupShown(std::function<void(QWidget*)> answer) {
  whenShown([] { return QApplication::activePopupWidget(); }, std::move(answer));
}

inline void route(int32_t commandId) { platform::shell().command(Command(commandId)); }

}  // namespace shell_test
