// Ends a program in order when the session ends it (SIGTERM, SIGHUP) or it is interrupted
// (SIGINT), so that its shutdown still runs and gives back what it changed: the signal is
// turned into a call of `onSignal` on the event loop's thread, by default the end of the loop.
// One per process; the signals' default handling comes back when it goes.
#pragma once

#include <QSocketNotifier>
#include <array>
#include <functional>

#include "ScopedFd.h"

namespace jv {

class QuitOnSignals {
 public:
  // Throws std::system_error when the system refuses.
  explicit QuitOnSignals(std::function<void()> onSignal = {});
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  QuitOnSignals(std::array<int, 2> pipe, std::function<void()> onSignal);

  ScopedFd readEnd_;
  ScopedFd writeEnd_;
  QSocketNotifier notifier_;
  std::function<void()> onSignal_;
};

}  // namespace jv
