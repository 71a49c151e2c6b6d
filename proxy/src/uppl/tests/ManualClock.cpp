#include "ManualClock.h"

#include <chrono>

#include "ACondVar.h"

ManualClock::ManualClock(long start) : now_(start) {
  FrameworkClock::install(this);
}

ManualClock::~ManualClock() {
  FrameworkClock::install(nullptr);
}

long ManualClock::now() {
  std::lock_guard hold(mutex_);
  return now_;
}

void ManualClock::waitUntil(ACondVar& condition, long deadline) {
  {
    std::lock_guard hold(mutex_);
    ++sleeps_[deadline];
  }
  slept_.notify_all();
  // The caller tests the time again on return, so a short real wait stands in for the rest.
  ACondVar::Deadline slice = std::chrono::system_clock::now() + std::chrono::milliseconds(2);
  condition.waitCommon(&slice);
}

void ManualClock::advance(long seconds) {
  std::lock_guard hold(mutex_);
  now_ += seconds;
  sleeps_.clear();
}

bool ManualClock::awaitSleeper(long deadline) {
  std::unique_lock hold(mutex_);
  return slept_.wait_for(hold, std::chrono::seconds(30),
                         [&] { return sleeps_.count(deadline) > 0; });
}
