// The desk's main window as the screens before the desk see it: it counts the selection
// screens asked of it.
#pragma once

#include <QWidget>

#include "MainWind.h"
#include "MessageEvent.h"

namespace jv::test {

class MainWindStandIn : public QWidget {
 public:
  int kidChoosers = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == jv::MessageEvent::privateType(WM_SHOWKIDCHOOSER)) {
      ++kidChoosers;
      return true;
    }
    return QWidget::event(event);
  }
};

}  // namespace jv::test
