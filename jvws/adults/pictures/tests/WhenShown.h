// Acting on a modal window the code under test opens: `act` runs on the first visible
// top-level window of type T once one shows, polled every 50 ms for at most 10 s, inside the
// modal run that the caller starts next.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace jv::test {

template <typename T>
void WhenShown(std::function<void(T&)> act) {
  auto* poll = new QTimer;
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->isVisible()) {
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        return;
      }
    }
    if (waited->elapsed() > 10000) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no window shown";
    }
  });
  poll->start(50);
}

}  // namespace jv::test
