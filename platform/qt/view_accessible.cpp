// The main view as assistive technology sees it: the window draws its parts
// itself, so each is an accessible child of its own (the staff, the status
// line, the roller as a spin box, the volume slider, each key), with the
// words the shell gives it. Orca reaches them through AT-SPI.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "platform/platform.h"
#include "platform/qt/main_window_widget.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

std::vector<ViewPart> currentParts() { return shell().viewParts ? shell().viewParts() : std::vector<ViewPart>{}; }

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

QAccessible::Role roleOf(ViewPartRole role) {
  switch (role) {
    case ViewPartRole::Staff: return QAccessible::Graphic;
    case ViewPartRole::StatusLine: return QAccessible::StaticText;
    case ViewPartRole::Roller: return QAccessible::SpinBox;
    case ViewPartRole::Slider: return QAccessible::Slider;
    case ViewPartRole::Key: return QAccessible::Button;
  }
  return QAccessible::Client;
}

// One part of the view, found by its index in the shell's list each time it
// is asked, so that it always tells what the view shows now.
// Something the view draws: a leaf with no object of its own, in the view's
// window, its parent the view.
class ViewLeafAccessible : public QAccessibleInterface {
 public:
  explicit ViewLeafAccessible(QWidget* view) : view(view) {}

  bool isValid() const override { return view != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view->windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  // `r`, in the view's pixels, on the screen.
  QRect onScreen(const Rect& r) const {
    return QRect(view->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height()));
  }

  QPointer<QWidget> view;
};

class ViewPartAccessible : public ViewLeafAccessible, public QAccessibleValueInterface {
 public:
  ViewPartAccessible(QWidget* view, int index) : ViewLeafAccessible(view), index(index) {}


  QString text(QAccessible::Text kind) const override {
    const ViewPart p = part();
    switch (kind) {
      case QAccessible::Name: return platform::text(p.name);
      case QAccessible::Description: return platform::text(p.description);
      case QAccessible::Value: return p.hasValue ? platform::text(p.valueText) : QString();
      default: return {};
    }
  }
  QRect rect() const override { return onScreen(part().place); }
  QAccessible::Role role() const override { return roleOf(part().role); }
  QAccessible::State state() const override {
    QAccessible::State s;
    const ViewPart p = part();
    s.readOnly = p.role == ViewPartRole::Staff || p.role == ViewPartRole::StatusLine;
    s.pressed = p.pressed;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && part().hasValue) return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  // The value is read only here: the keys change it as the pointer does.
  QVariant currentValue() const override { return part().value; }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return part().maximum; }
  QVariant minimumValue() const override { return part().minimum; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  ViewPart part() const {
    const std::vector<ViewPart> parts = currentParts();
    return index < int(parts.size()) ? parts[size_t(index)] : ViewPart{};
  }
  int index;
};

// What the view last told unasked (the game's note, a question's result):
// a notification, which a screen reader speaks when it shows whatever has the
// focus. Shown while it holds words; the status line's place is its own.
class AnnouncementAccessible : public ViewLeafAccessible {
 public:
  explicit AnnouncementAccessible(QWidget* view) : ViewLeafAccessible(view) {}

  QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? words : QString(); }
  QRect rect() const override {
    const std::vector<ViewPart> parts = currentParts();
    if (parts.size() <= size_t(VIEW_PART_STATUS_LINE)) return {};
    return onScreen(parts[size_t(VIEW_PART_STATUS_LINE)].place);
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = words.isEmpty();
    return s;
  }

  QString words;
};

// The window itself: a client whose children are the view's parts, each
// made once and kept for the window's life, and last the announcement.
class MainViewAccessible : public QAccessibleWidget {
 public:
  explicit MainViewAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Client, "Velanti"),
        announcementId(QAccessible::registerAccessibleInterface(new AnnouncementAccessible(widget))) {}
  ~MainViewAccessible() override {
    for (const auto& [index, id] : parts) QAccessible::deleteAccessibleInterface(id);
    QAccessible::deleteAccessibleInterface(announcementId);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + int(currentParts().size()) + 1; }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const int partCount = int(currentParts().size());
    if (index == widgets + partCount) return announcement();
    return index < widgets + partCount ? partAt(index - widgets) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == announcement()) return QAccessibleWidget::childCount() + int(currentParts().size());
    for (const auto& [index, id] : parts)
      if (QAccessible::accessibleInterface(id) == child) return QAccessibleWidget::childCount() + index;
    return QAccessibleWidget::indexOfChild(child);
  }
  AnnouncementAccessible* announcement() const {
    return static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(announcementId));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<ViewPart> all = currentParts();
    // The keys last in the list lie over nothing else; black keys over white.
    for (int i = int(all.size()) - 1; i >= 0; --i) {
      const Rect& r = all[size_t(i)].place;
      if (QRect(r.left, r.top, r.width(), r.height()).contains(at)) return partAt(i);
    }
    return QAccessibleWidget::childAt(x, y);
  }

  QAccessibleInterface* partAt(int index) const {
    if (index < 0) return nullptr;
    auto found = parts.find(index);
    if (found == parts.end())
      found = parts.emplace(index, QAccessible::registerAccessibleInterface(new ViewPartAccessible(widget(), index))).first;
    return QAccessible::accessibleInterface(found->second);
  }

 private:
  mutable std::map<int, QAccessible::Id> parts;
  QAccessible::Id announcementId;
};

MainViewAccessible* viewAccessible() {
  MainWindowWidget* view = mainWindow();
  if (!view || !QAccessible::isActive()) return nullptr;
  return dynamic_cast<MainViewAccessible*>(QAccessible::queryAccessibleInterface(view));
}

QAccessibleInterface* viewFactory(const QString& className, QObject* object) {
  Q_UNUSED(className);
  auto* view = dynamic_cast<MainWindowWidget*>(object);
  return view ? new MainViewAccessible(view) : nullptr;
}

}  // namespace

void installViewAccessibility() { QAccessible::installFactory(viewFactory); }

void viewPartChanged(int part) {
  MainViewAccessible* window = viewAccessible();
  QAccessibleInterface* changed = window ? window->partAt(part) : nullptr;
  if (!changed) return;
  // The name and description are what a screen reader says of a part; a
  // value changes as the slider's and the roller's do.
  QAccessibleEvent described(changed, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
  QAccessibleEvent named(changed, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (changed->valueInterface()) {
    QAccessibleValueChangeEvent value(changed, changed->valueInterface()->currentValue());
    QAccessible::updateAccessibility(&value);
  }
}

void announce(const std::string& utf8Text) {
  MainViewAccessible* window = viewAccessible();
  if (!window) return;
  AnnouncementAccessible* told = window->announcement();
  // Hidden and shown again, so that the same words twice (two E4s in a row)
  // are told twice: a screen reader speaks a notification as it shows.
  if (!told->words.isEmpty()) {
    QAccessibleEvent hidden(told, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
  }
  told->words = text(utf8Text);
  QAccessibleEvent named(told, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent shown(told, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace platform
