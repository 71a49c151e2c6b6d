#include "AddressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <utility>

namespace jv {
namespace {

constexpr int kMargin = 2 + 3;  // outer and inner margin, above and below the box
constexpr int kListItems = 15;

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Tab released in the page (any widget inside it) while the box lacks the focus.
class PageTabFilter : public QObject {
 public:
  PageTabFilter(QWidget* page, std::function<void()> onTab, QObject* parent)
      : QObject(parent), page_(page), onTab_(std::move(onTab)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (page_ && widget && (widget == page_ || page_->isAncestorOf(widget))) onTab_();
    }
    return false;
  }

 private:
  QPointer<QWidget> page_;
  std::function<void()> onTab_;
};

}  // namespace

AddressBar::AddressBar(std::filesystem::path historyFile, QWidget* parent)
    : QWidget(parent), history_(std::move(historyFile)) {
  auto* label = new QLabel(QStringLiteral(" Adresse "), this);
  box_ = new QComboBox(this);
  box_->setEditable(true);
  box_->setInsertPolicy(QComboBox::NoInsert);  // the history decides what the list holds
  box_->setMaxVisibleItems(kListItems);
  box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Keys reach the box (the edit's focus proxy) or the edit itself: both are watched.
  box_->installEventFilter(this);
  Edit()->installEventFilter(this);
  fillList();
  box_->setCurrentIndex(-1);
  // Only a pick from the list: Enter never reaches the box, the filter takes it.
  connect(box_, &QComboBox::activated, this, [this](int index) {
    typed_ = false;
    emit addressChosen(box_->itemText(index));
  });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(label);
  layout->addWidget(box_, 1);
  setFixedHeight(box_->sizeHint().height() + 2 * kMargin);  // the box and its margins
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

QLineEdit* AddressBar::Edit() const {
  return box_->lineEdit();
}

void AddressBar::fillList() {
  QSignalBlocker quiet(box_);
  const QString text = box_->currentText();
  box_->clear();
  for (const std::string& entry : history_.Entries()) box_->addItem(QString::fromStdString(entry));
  box_->setEditText(text);
}

void AddressBar::WatchPage(QWidget* page) {
  qApp->installEventFilter(new PageTabFilter(
      page,
      [this] {
        if (hasFocus_) return;
        box_->setFocus(Qt::TabFocusReason);
        Edit()->selectAll();
      },
      this));
}

void AddressBar::NavigationComplete(const QString& url) {
  box_->setEditText(url);
  if (!typed_) return;
  typed_ = false;
  history_.Add(url.toStdString());
  fillList();
}

bool AddressBar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == box_ || watched == Edit()) {
    // A menu or the list opening takes no focus from the box: its commands still act here.
    if (type == QEvent::FocusIn) hasFocus_ = true;
    if (type == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) hasFocus_ = false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = IsEnter(key->key()), tab = key->key() == Qt::Key_Tab;
      // Both act on their release, and only when pressed here too; the press would activate
      // the box or move the focus.
      if (!enter && !tab) return false;
      if (type == QEvent::KeyPress) {
        pressed_ = key->key();
      } else if (!key->isAutoRepeat() && std::exchange(pressed_, 0) == key->key()) {
        if (enter) {
          typed_ = true;
          emit addressChosen(Edit()->text());
        } else {
          emit pageFocusWanted();
        }
      }
      return true;
    }
  }
  return false;
}

}  // namespace jv
