// A window standing for the desk window in accessory tests: it records the messages its
// accessories send or post it, and the areas they ask it to repaint.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "AccessoryMessages.h"
#include "MessageEvent.h"

namespace jv::test {

struct RecordedMessage {
  int message = 0;
  quintptr wParam = 0;
  qintptr lParam = 0;
  bool operator==(const RecordedMessage&) const = default;
};

class RecordingDeskWindow : public QWidget {
 public:
  RecordingDeskWindow() { resize(640, 480); }

  const std::vector<RecordedMessage>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  // The union of the areas painted since the last call.
  QRegion TakePainted() { return std::exchange(painted_, QRegion()); }

 protected:
  bool event(QEvent* event) override {
    for (int message : {WM_CHANGEDESK, WM_ACCESSORYCLOSED}) {
      if (event->type() == MessageEvent::privateType(message)) {
        const auto* m = static_cast<MessageEvent*>(event);
        messages_.push_back({message, m->wParam(), m->lParam()});
        return true;
      }
    }
    return QWidget::event(event);
  }
  void paintEvent(QPaintEvent* event) override { painted_ += event->region(); }

 private:
  std::vector<RecordedMessage> messages_;
  QRegion painted_;
};

}  // namespace jv::test
