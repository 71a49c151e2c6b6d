/*
 * Checks how a named mutex behaves between processes and between handles of one process. Where a
 * second process is needed, a helper takes the mutex by name and prints "held" once it has it.
 * Reading that line before asserting fixes the order of events without sleeping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "IpcTestSupport.h"
#include "NamedMutex.h"

namespace jv {
namespace {

using test::Helper;
using NamedMutexTest = test::IpcTest;

TEST_F(NamedMutexTest, HolderKilledReleasesIt) {
  NamedMutex mutex("JoyvaleProxyMutex2");
  Helper holder({"mutex-hold", "JoyvaleProxyMutex2"});
  ASSERT_EQ(holder.readLine(), "held");
  EXPECT_FALSE(mutex.tryLock());

  holder.kill();
  // There is no retry here, so the dead holder's lock has to be free by the time kill() returns.
  ASSERT_TRUE(mutex.tryLock());
  mutex.unlock();
}

TEST_F(NamedMutexTest, AWaitingProcessGetsItOnceReleased) {
  NamedMutex mutex("JoyvaleProxyMutex1");
  mutex.lock();
  Helper waiter({"mutex-hold", "JoyvaleProxyMutex1"});
  // The waiter may not have reached its own lock yet; either way it can print "held" only after
  // this call.
  mutex.unlock();
  ASSERT_EQ(waiter.readLine(), "held");
  EXPECT_FALSE(mutex.tryLock());
}

// A process's readers share one hold that the last of them gives back, whichever thread it
// runs on; two handles of one process still exclude each other.
TEST_F(NamedMutexTest, HoldBelongsToTheHandleNotTheThread) {
  NamedMutex mutex("JoyvaleProxyMutex2");
  NamedMutex otherHandle("JoyvaleProxyMutex2");
  mutex.lock();
  EXPECT_FALSE(mutex.tryLock()) << "not recursive";
  EXPECT_FALSE(otherHandle.tryLock());

  std::atomic<bool> taken{false};
  std::thread sharer([&] {
    mutex.lock();
    taken = true;
  });
  EXPECT_FALSE(taken) << "threads sharing the handle must wait too";
  std::thread([&] { mutex.unlock(); }).join();
  sharer.join();
  EXPECT_TRUE(taken);
  EXPECT_FALSE(otherHandle.tryLock());
  mutex.unlock();
  EXPECT_TRUE(otherHandle.tryLock());
  otherHandle.unlock();
}

TEST_F(NamedMutexTest, NamesThatAreNoPlainFileNameAreRefused) {
  for (const char* name : {"", "a/b", "..", ".hidden"}) {
    EXPECT_THROW(NamedMutex{name}, std::invalid_argument) << name;
  }
  // The length 3 keeps the embedded zero; without it the name would be the valid "a".
  EXPECT_THROW(NamedMutex(std::string("a\0b", 3)), std::invalid_argument);
  EXPECT_THROW(NamedMutex(std::string(201, 'x')), std::invalid_argument);
}

}  // namespace
}  // namespace jv
