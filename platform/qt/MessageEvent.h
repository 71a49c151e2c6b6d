// The system's window messages as Qt events.
//
// A private message (WM_USER + n, or WM_APP + n) keeps its number as its event type, so the
// numeric ids stay the named constants they are. A registered message gets an event type by
// name, the same one for the same name (ignoring case) throughout the process. Both carry the
// message's two parameters, and a handler may leave a result for the sender.
#pragma once

#include <QEvent>
#include <QString>

namespace jv {

class MessageEvent : public QEvent {
 public:
  static constexpr int kUserMessage = 0x0400;  // WM_USER, the first private message
  static constexpr int kLastAppMessage = 0xBFFF;

  // The event type of private message `message` (kUserMessage to kLastAppMessage).
  static QEvent::Type privateType(int message);
  // The event type of the registered message `name`.
  static QEvent::Type registeredType(const QString& name);

  explicit MessageEvent(QEvent::Type type, quintptr wParam = 0, qintptr lParam = 0)
      : QEvent(type), wParam_(wParam), lParam_(lParam) {}

  quintptr wParam() const { return wParam_; }
  qintptr lParam() const { return lParam_; }
  // What a handler answers to a message that was sent (not posted); 0 unless it sets one.
  qintptr result() const { return result_; }
  void setResult(qintptr result) { result_ = result; }

 private:
  quintptr wParam_;
  qintptr lParam_;
  qintptr result_ = 0;
};

}  // namespace jv
