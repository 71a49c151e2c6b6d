// The system's window messages as Qt events: private numbers, registered names, parameters
// and results, across threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MessageEvent.h"

namespace jv {
namespace {

// A window that takes one kind of message, as the desk's windows take theirs.
class Receiver : public QObject {
 public:
  explicit Receiver(QEvent::Type type) : type_(type) {}

  bool event(QEvent* event) override {
    // The type check has to come first, because the cast below is unchecked: an event that is no
    // MessageEvent would be read as one. Other types go on to QObject and leave the message's
    // result alone, which the last test relies on.
    if (event->type() != type_) return QObject::event(event);
    auto* message = static_cast<MessageEvent*>(event);
    received.emplace(message->wParam(), message->lParam());
    receivedOn = QThread::currentThread();
    // The result depends on the parameter, so 21 sent must come back as 42 and can't be taken for
    // an untouched 0.
    message->setResult(message->lParam() * 2);
    return true;
  }

  // Empty until the message arrives, which is what the waiting loop polls. It needs no lock: the
  // object lives on the polling thread, and posted events are handled there.
  std::optional<std::pair<quintptr, qintptr>> received;
  QThread* receivedOn = nullptr;

 private:
  QEvent::Type type_;
};

TEST(MessageEventTest, PrivateMessagesKeepTheirNumbers) {
  EXPECT_EQ(MessageEvent::privateType(MessageEvent::kUserMessage + 2), QEvent::Type(1026));
  EXPECT_EQ(MessageEvent::privateType(0x8000), QEvent::Type(0x8000));  // WM_APP
  // Numbers outside the private range would collide with Qt's own events.
  EXPECT_THROW(MessageEvent::privateType(2), std::out_of_range);
  // 0xC000 is one past the range that WM_APP opens, which ends at 0xBFFF.
  EXPECT_THROW(MessageEvent::privateType(0xC000), std::out_of_range);
}

TEST(MessageEventTest, ARegisteredNameHasOneTypeInTheProcess) {
  QEvent::Type minimized = MessageEvent::registeredType("AppletMinimized");
  EXPECT_EQ(MessageEvent::registeredType("AppletMinimized"), minimized);
  EXPECT_EQ(MessageEvent::registeredType("appletminimized"), minimized);
  QEvent::Type queried = MessageEvent::registeredType("AppletQueried");
  EXPECT_NE(queried, minimized);
  for (QEvent::Type type : {minimized, queried}) {
    EXPECT_GT(type, MessageEvent::kLastAppMessage) << "inside the private messages' numbers";
  }
}

TEST(MessageEventTest, ThreadsRegisteringOneNameAtOnceGetOneType) {
  std::vector<QEvent::Type> types(8);
  std::vector<std::thread> threads;
  for (QEvent::Type& type : types) {
    // The vector has its full size before the first thread starts, so the references stay good and
    // each thread writes an element of its own without a lock.
    threads.emplace_back([&type] { type = MessageEvent::registeredType("AppletReallyDied"); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::set<QEvent::Type>(types.begin(), types.end()).size(), 1u);
}

TEST(MessageEventTest, AMessagePostedFromAnotherThreadArrivesOnTheReceiversThread) {
  QEvent::Type created = MessageEvent::registeredType("AppletProcessCreated");
  Receiver window(created);
  std::thread launcher([&window, created] {
    // postEvent takes ownership and deletes the event after delivery, so it must come from the
    // heap.
    QCoreApplication::postEvent(&window, new MessageEvent(created, 4242, -7));
  });
  launcher.join();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The message waits in this thread's queue until processEvents runs. The deadline turns a lost
  // message into a failure instead of a hang.
  while (!window.received && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ASSERT_TRUE(window.received);
  EXPECT_EQ(*window.received, (std::pair<quintptr, qintptr>{4242, -7}));
  EXPECT_EQ(window.receivedOn, QThread::currentThread());
}

TEST(MessageEventTest, ASentMessageGivesTheHandlersResult) {
  QEvent::Type select = MessageEvent::privateType(1045);
  Receiver window(select);
  MessageEvent message(select, 0, 21);
  ASSERT_TRUE(QCoreApplication::sendEvent(&window, &message));
  EXPECT_EQ(message.result(), 42);
  // Type 1046 is not the one the receiver takes, so the result keeps its starting 0.
  MessageEvent unhandled(MessageEvent::privateType(1046));
  QCoreApplication::sendEvent(&window, &unhandled);
  EXPECT_EQ(unhandled.result(), 0);
}

}  // namespace
}  // namespace jv
