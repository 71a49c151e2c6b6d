/*
 * Runs a round of the event loop with an application-wide filter in place, so that queued mouse
 * input is swallowed while paints, timers and other events still reach their receivers.
 */
#include "DropQueuedMouseInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class MouseInputDropper : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return IsMouseInput(event); }
};

}  // namespace

void DropQueuedMouseInput() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  MouseInputDropper dropper;
  // On the application object the filter sees an event before its receiver does, so it must be
  // installed before the queue is processed.
  application->installEventFilter(&dropper);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 0);
  application->removeEventFilter(&dropper);
}

bool IsMouseInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}
