/*
 * Checks the ownership rules of the mutex and of the scope guard that releases it. Misuse by the
 * calling thread raises an exception, whereas contention with another owner makes trylock return
 * 0. Second threads are joined before the main thread goes on, so the order of the checks is
 * fixed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "AAutoMutex.h"
#include "AMutex.h"
#include "UpqException.h"

TEST(AMutex, RelockingByTheOwnerRaisesAndKeepsTheLock) {
  AMutex mutex;
  mutex.lock();
  EXPECT_THROW(mutex.lock(), UpqResourceException);
  // For the owner even trylock raises instead of returning 0.
  EXPECT_THROW(mutex.trylock(), UpqResourceException);
  EXPECT_TRUE(mutex.amIowner());
  mutex.unlock();
  EXPECT_FALSE(mutex.amIowner());
  EXPECT_THROW(mutex.unlock(), UpqResourceException);
}

TEST(AMutex, AnotherThreadCanNeitherUnlockNorTakeIt) {
  AMutex mutex;
  mutex.lock();
  std::thread other([&] {
    EXPECT_FALSE(mutex.amIowner());
    EXPECT_THROW(mutex.unlock(), UpqResourceException);
    EXPECT_EQ(mutex.trylock(), 0);
  });
  other.join();
  EXPECT_TRUE(mutex.amIowner());
  mutex.unlock();

  std::thread taker([&] {
    EXPECT_EQ(mutex.trylock(), 1);
    EXPECT_TRUE(mutex.amIowner());
    mutex.unlock();
  });
  taker.join();
}

TEST(AMutex, ExcludesConcurrentWriters) {
  AMutex mutex;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        mutex.lock();
        // A plain int, so the total of 4 x 1000 depends on the mutex; overlapping increments could
        // be lost.
        ++counter;
        mutex.unlock();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 4000);
}

TEST(AAutoMutex, UnlocksOnlyAnEnabledTiedMutexThatTheEndingThreadOwns) {
  struct Case {
    bool tie, disable, lockFirst, ownedAfter;
  };
  const Case cases[] = {{true, false, true, false},   // the usual scope
                        {true, true, true, true},     // handed on with disable()
                        {true, false, false, false},  // never locked: left alone, no exception
                        {false, false, true, true}};  // nothing tied
  for (const Case& c : cases) {
    AMutex mutex;
    if (c.lockFirst) mutex.lock();
    {
      // The inner block ends the guard before ownership is examined.
      AAutoMutex guard;
      if (c.tie) guard.tie(&mutex);
      if (c.disable) guard.disable();
    }
    EXPECT_EQ(static_cast<bool>(mutex.amIowner()), c.ownedAfter);
    // The disabled and the untied case leave the mutex locked, so it is released here before it is
    // destroyed.
    if (mutex.amIowner()) mutex.unlock();
  }
}

TEST(AAutoMutex, LeavesAMutexThatAnotherThreadOwns) {
  AMutex mutex;
  mutex.lock();
  // The guard ends in a thread that does not own the mutex. An exception leaving this thread would
  // end the whole test process.
  std::thread other([&] { AAutoMutex guard(&mutex); });
  other.join();
  EXPECT_TRUE(mutex.amIowner());
  mutex.unlock();
}
