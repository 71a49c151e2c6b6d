/*
 * Pins down a semaphore that counts posts: a wait hands back the count without using it up, and
 * clear() returns it and sets it to zero. The tests with several threads follow one order. The
 * waiter publishes its system thread id through an atomic, the test waits until that thread is
 * blocked, and the post or destruction comes after that, so it meets a real sleeper.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "AThreadId.h"
#include "MIQEventSemaphore.h"
#include "ThreadTestSupport.h"

TEST(MIQEventSemaphore, WaitZeroReturnsTheCountWithoutBlocking) {
  MIQEventSemaphore none;
  EXPECT_EQ(none.wait(0), 0);
  MIQEventSemaphore two(2);
  EXPECT_EQ(two.wait(0), 2);
}

TEST(MIQEventSemaphore, PostsAreKeptUntilCleared) {
  MIQEventSemaphore semaphore;
  EXPECT_EQ(semaphore.post(), 1);
  EXPECT_EQ(semaphore.post(), 2);
  EXPECT_EQ(semaphore.queryPosts(), 2);
  // A waiter that comes after the posts returns at once.
  EXPECT_EQ(semaphore.wait(-1), 2);
  EXPECT_EQ(semaphore.clear(), 2);
  EXPECT_EQ(semaphore.queryPosts(), 0);
  EXPECT_EQ(semaphore.wait(0), 0);
}

TEST(MIQEventSemaphore, APostFromAnotherThreadEndsAnEndlessWait) {
  MIQEventSemaphore semaphore;
  std::atomic<uint32_t> waiter{0};
  int result = -1;
  std::thread thread([&] {
    waiter = AThreadId::current().systemId();
    result = semaphore.wait(-1);
  });
  waitUntil([&] { return waiter.load() != 0; });
  waitUntilBlocked(waiter);
  semaphore.post();
  thread.join();
  EXPECT_EQ(result, 1);
}

TEST(MIQEventSemaphore, ATimedWaitWithoutPostReturnsZero) {
  MIQEventSemaphore semaphore;
  EXPECT_EQ(semaphore.wait(1), 0);
}

TEST(MIQEventSemaphore, DestroyingWakesTheWaitersAndWaitsUntilTheyHaveLeft) {
  auto semaphore = std::make_unique<MIQEventSemaphore>();
  // The threads use this plain pointer, because reading the unique_ptr while reset() changes it
  // would be a data race.
  MIQEventSemaphore* waitedOn = semaphore.get();
  std::vector<std::thread> threads;
  // Starting at -1 shows that the zeros expected at the end came from wait().
  std::vector<int> results(2, -1);
  for (int i = 0; i < 2; ++i) {
    std::atomic<uint32_t> waiter{0};
    threads.emplace_back([&, i] {
      waiter = AThreadId::current().systemId();
      results[i] = waitedOn->wait(-1);
    });
    waitUntil([&] { return waiter.load() != 0; });
    // One at a time, so the new waiter never sleeps on the lock the other holds.
    waitUntilBlocked(waiter);
  }
  semaphore.reset();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
}
