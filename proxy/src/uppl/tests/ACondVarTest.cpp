#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "ACondVar.h"
#include "AMutex.h"
#include "AThreadId.h"
#include "ThreadTestSupport.h"
#include "UpqException.h"

namespace {

// Threads that wait on one condition variable; each records its number when woken.
class Waiters {
 public:
  Waiters(AMutex& mutex, ACondVar& cond) : mutex_(mutex), cond_(cond) {}
  ~Waiters() {
    for (auto& thread : threads_) thread.join();
  }

  // Starts waiter n and returns once it is queued.
  void add(int n, long deadline = 0) {
    auto arrived = std::make_shared<std::atomic<uint32_t>>(0);
    threads_.emplace_back([this, n, deadline, arrived] {
      mutex_.lock();
      arrived->store(AThreadId::current().systemId());
      int timedOut = deadline ? cond_.timed_wait(deadline) : cond_.wait();
      EXPECT_TRUE(mutex_.amIowner());
      woken_.push_back(timedOut ? -n : n);
      mutex_.unlock();
    });
    waitUntil([&] { return arrived->load() != 0; });
    // The thread holds the mutex until the wait has queued it and released it.
    mutex_.lock();
    mutex_.unlock();
  }

  size_t wokenCount() {
    mutex_.lock();
    size_t n = woken_.size();
    mutex_.unlock();
    return n;
  }

  const std::vector<int>& woken() const { return woken_; }

 private:
  AMutex& mutex_;
  ACondVar& cond_;
  std::vector<std::thread> threads_;
  std::vector<int> woken_;
};

}  // namespace

TEST(ACondVar, SignalWakesTheWaitersInArrivalOrder) {
  AMutex mutex;
  ACondVar cond(mutex);
  {
    Waiters waiters(mutex, cond);
    for (int n = 1; n <= 3; ++n) waiters.add(n);
    for (size_t n = 1; n <= 3; ++n) {
      mutex.lock();
      cond.signal();
      mutex.unlock();
      waitUntil([&] { return waiters.wokenCount() == n; });
    }
    EXPECT_EQ(waiters.woken(), (std::vector<int>{1, 2, 3}));
  }
}

TEST(ACondVar, SignalAndWaitRequireTheBoundMutex) {
  AMutex mutex;
  ACondVar cond(mutex);
  EXPECT_THROW(cond.signal(), UpqResourceException);
  EXPECT_THROW(cond.wait(), UpqResourceException);
  EXPECT_THROW(cond.timed_wait(std::time(nullptr)), UpqResourceException);
}

TEST(ACondVar, TimedWaitWithADeadlinePastTimesOutAtOnceOwningTheMutex) {
  AMutex mutex;
  ACondVar cond(mutex);
  mutex.lock();
  EXPECT_EQ(cond.timed_wait(std::time(nullptr) - 1), 1);
  EXPECT_TRUE(mutex.amIowner());
  // The timed-out waiter left the queue: a later signal finds nobody and a new wait works.
  cond.signal();
  EXPECT_EQ(cond.timed_wait(0), 1);
  mutex.unlock();
}

TEST(ACondVar, TimedWaitWokenBeforeItsDeadlineReportsASignal) {
  AMutex mutex;
  ACondVar cond(mutex);
  Waiters waiters(mutex, cond);
  waiters.add(1, std::time(nullptr) + 600);
  mutex.lock();
  cond.signal();
  mutex.unlock();
  waitUntil([&] { return waiters.wokenCount() == 1; });
  EXPECT_EQ(waiters.woken(), std::vector<int>{1});
}

TEST(ACondVar, BroadcastFromAnyThreadWakesOnlyThoseQueued) {
  AMutex mutex;
  ACondVar cond(mutex);
  Waiters waiters(mutex, cond);
  waiters.add(1);
  waiters.add(2);
  cond.broadcast();
  waitUntil([&] { return waiters.wokenCount() == 2; });
  waiters.add(3);
  // Waiter 3 came after the broadcast and still waits.
  EXPECT_EQ(waiters.wokenCount(), 2u);
  mutex.lock();
  cond.signal();
  mutex.unlock();
  waitUntil([&] { return waiters.wokenCount() == 3; });
}

TEST(ACondVar, DestroyingWakesTheWaitersAndWaitsUntilTheyHaveLeft) {
  AMutex mutex;
  auto cond = std::make_unique<ACondVar>(mutex);
  Waiters waiters(mutex, *cond);
  waiters.add(1);
  waiters.add(2);
  // Held across the destruction: the waiters leave the condition variable before they
  // take the mutex again.
  mutex.lock();
  cond.reset();
  mutex.unlock();
  waitUntil([&] { return waiters.wokenCount() == 2; });
}
