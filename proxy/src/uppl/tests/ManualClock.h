// A clock that stands still until the test moves it. While installed, the framework's long
// waits (read time-outs, the scheduler's sleeps) end only when the test moves the time past
// their deadlines, and the test can see which deadlines threads are sleeping towards.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

#include "FrameworkClock.h"

class ManualClock : public FrameworkClock {
 public:
  // Installs itself, starting at `start`.
  explicit ManualClock(long start);
  // Puts the system's clock back.
  ~ManualClock() override;

  long now() override;
  void waitUntil(ACondVar& condition, long deadline) override;

  void advance(long seconds);
  // True once a thread has started a wait for that deadline since the time last moved; false
  // when none has within half a minute.
  bool awaitSleeper(long deadline);

 private:
  std::mutex mutex_;
  std::condition_variable slept_;
  long now_;
  // Deadlines waited for since the time last moved, with their counts.
  std::map<long, int> sleeps_;
};
