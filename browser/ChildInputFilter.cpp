/*
 * Sorts events by type, then by button or key, and stops the unwanted ones before the watched
 * object receives them.
 */
#include "ChildInputFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace jv {

bool ChildInputFilter::swallows(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // This is the button that caused the event, so a left click still passes while the right
      // button is held down.
      return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu:
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
      auto* key = static_cast<const QKeyEvent*>(event);
      // Tests Ctrl as one bit among the modifiers: Ctrl+Shift+P is swallowed too, but the release
      // of P after Ctrl has been let go is not.
      if (!(key->modifiers() & Qt::ControlModifier)) return false;
      switch (key->key()) {
        case Qt::Key_N:
        case Qt::Key_O:
        case Qt::Key_P:
        case Qt::Key_S:
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

bool ChildInputFilter::eventFilter(QObject* watched, QEvent* event) {
  if (swallows(event)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace jv
