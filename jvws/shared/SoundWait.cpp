#include "SoundWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "DropQueuedMouseInput.h"
#include "SoundOutput.h"

namespace {

bool isInput(const QEvent* event) {
  return IsMouseInput(event) || event->type() == QEvent::KeyPress ||
         event->type() == QEvent::KeyRelease;
}

bool isLeftPress(const QEvent* event) {
  return (event->type() == QEvent::MouseButtonPress ||
          event->type() == QEvent::MouseButtonDblClick) &&
         static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// Holds the input of the whole application while it lives and gives it back, in order, when
// it ends. Given an `onClick`, the left presses that reach the click window go to it instead.
class InputHold : public QObject {
 public:
  InputHold(QWidget* clickWindow, std::function<void()> onClick)
      : clickWindow_(clickWindow), onClick_(std::move(onClick)) {
    qApp->installEventFilter(this);
  }
  ~InputHold() override {
    qApp->removeEventFilter(this);
    for (Held& held : held_) {
      if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
    }
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!isInput(event)) return false;
    if (onClick_ && isLeftPress(event) &&
        reachesClickWindow(receiver, static_cast<QMouseEvent*>(event))) {
      onClick_();
      return true;
    }
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  // A press comes to a top-level window first and then to the widget under it; either way it
  // is the click window's when it lands inside it.
  bool reachesClickWindow(QObject* receiver, const QMouseEvent* press) const {
    if (!clickWindow_) return true;
    if (auto* widget = qobject_cast<QWidget*>(receiver)) {
      return widget == clickWindow_ || clickWindow_->isAncestorOf(widget);
    }
    auto* window = qobject_cast<QWindow*>(receiver);
    if (!window || window != clickWindow_->window()->windowHandle()) return false;
    const QPoint inside =
        clickWindow_->mapFrom(clickWindow_->window(), press->position().toPoint());
    return clickWindow_->rect().contains(inside);
  }

  QPointer<QWidget> clickWindow_;
  std::function<void()> onClick_;
  std::vector<Held> held_;
};

// The waits running, innermost last: a sound started from inside a wait (a timer, a held-over
// handler) stops the sound the outer waits are for, so they end when it does.
std::vector<QEventLoop*>& RunningWaits() {
  static std::vector<QEventLoop*> waits;
  return waits;
}

}  // namespace

bool PlayAndWait(const jv::WaveSound& sound, ClickStops clickStops, QWidget* clickWindow) {
  SoundOutput& output = SoundChannelOutput(SoundChannel::Simple);
  QEventLoop loop;
  bool waiting = false;
  bool clicked = false;
  auto click = [&] {
    if (!waiting) return;  // queued before the sound: dropped
    clicked = true;
    loop.quit();
  };
  InputHold hold(clickWindow,
                 clickStops == ClickStops::Yes ? std::function<void()>(click) : nullptr);
  if (clickStops == ClickStops::Yes) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 0);
  }
  for (QEventLoop* outer : RunningWaits()) outer->quit();
  output.setFinishedHandler([&] { loop.quit(); });
  const bool started = output.play(sound);
  waiting = true;
  if (started && output.isPlaying() && !clicked) {
    RunningWaits().push_back(&loop);
    loop.exec();
    RunningWaits().pop_back();
  }
  output.setFinishedHandler({});
  output.stop();
  return started;
}
