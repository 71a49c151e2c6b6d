// Keeps children away from the page view's own menus and short-cuts: every right-button
// event and context-menu request is swallowed, and so are Ctrl+N, Ctrl+O, Ctrl+P and Ctrl+S.
#pragma once

#include <QObject>

namespace jv {

class ChildInputFilter : public QObject {
 public:
  using QObject::QObject;
  // Whether `event` is one the filter swallows.
  static bool swallows(const QEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace jv
