/*
 * Keeps one process-wide clock pointer, which starts at the system clock and is swapped
 * atomically. An installed clock stays the caller's and must live until another one replaces it.
 */
#include "FrameworkClock.h"

#include <atomic>
#include <ctime>

#include "ACondVar.h"

namespace {

class SystemClock final : public FrameworkClock {
 public:
  long now() override { return static_cast<long>(std::time(nullptr)); }
  void waitUntil(ACondVar& condition, long deadline) override { condition.timed_wait(deadline); }
};

SystemClock systemClock;
std::atomic<FrameworkClock*> installed{&systemClock};

}  // namespace

FrameworkClock& FrameworkClock::current() {
  return *installed.load();
}

void FrameworkClock::install(FrameworkClock* clock) {
  installed.store(clock ? clock : &systemClock);
}
