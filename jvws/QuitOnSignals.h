// Ends the event loop in order when the session ends the desk (SIGTERM, SIGHUP) or it is
// interrupted (SIGINT), so that its shutdown still runs and gives back what it changed.
// One per process; the signals' default handling comes back when it goes.
#pragma once

#include <QSocketNotifier>
#include <array>

#include "ScopedFd.h"

namespace jv {

class QuitOnSignals {
 public:
  // Throws std::system_error when the system refuses.
  QuitOnSignals();
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  explicit QuitOnSignals(std::array<int, 2> pipe);

  ScopedFd readEnd_;
  ScopedFd writeEnd_;
  QSocketNotifier notifier_;
};

}  // namespace jv
