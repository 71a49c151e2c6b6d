// Acting on the adults' gate that the code under test runs modally: `act` runs once the gate
// shows, polled every 20 ms, inside the modal run that the caller starts next.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "CAdultPassDlg.h"

namespace jv::test {

inline void WhenGateShows(std::function<void(CAdultPassDlg*)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* gate = dynamic_cast<CAdultPassDlg*>(window); gate && gate->isVisible()) {
        poll->stop();
        poll->deleteLater();
        act(gate);
        return;
      }
    }
  });
  poll->start(20);
}

}  // namespace jv::test
