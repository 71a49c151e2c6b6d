// The database lock between processes (each a forked child) and between threads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "ChangeCount.h"
#include "DatabaseLock.h"
#include "ForkedChild.h"
#include "ScratchDir.h"

namespace sitedb {
namespace {

using namespace std::chrono_literals;
using test::ForkedChild;

constexpr int kLong = 60000;  // bound on waits that only a deadlock would reach (ms)
constexpr int kShort = 200;   // how long a blocked process is watched to stay blocked (ms)

class DatabaseLockTest : public ::testing::Test {
 protected:
  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
};

// Writers set both words of a shared file to the next number, one after the other; readers
// must always find them equal. Some readers of each process also hold their lock across a
// second reader of the same thread; others read in batches under a read hold. Returns the
// number of torn reads seen.
int exerciseSharedPair(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        uint32_t pair[2];
        if (t == 0 && i % 6 == 0) {
          DatabaseLock::Writer writer;
          ::pread(fd, pair, sizeof pair, 0);
          uint32_t next = pair[0] + 1;
          ::pwrite(fd, &next, 4, 0);
          sched_yield();
          ::pwrite(fd, &next, 4, 4);
          continue;
        }
        if (t == 2 && i % 10 == 0) {
          DatabaseLock::instance().beginHold();
          for (int read = 0; read < 5; ++read) {
            DatabaseLock::Reader inside;
            ::pread(fd, pair, sizeof pair, 0);
            if (pair[0] != pair[1]) torn++;
          }
          DatabaseLock::instance().endHold();
          continue;
        }
        DatabaseLock::Reader reader;
        ::pread(fd, pair, sizeof pair, 0);
        if (t == 1) DatabaseLock::Reader nested;
        sched_yield();
        uint32_t again[2];
        ::pread(fd, again, sizeof again, 0);
        if (pair[0] != pair[1] || again[0] != pair[0]) torn++;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ::close(fd);
  return torn;
}

TEST_F(DatabaseLockTest, ReadersAndWritersOfThreeProcessesNeitherDeadlockNorOverlap) {
  std::string pair = root_.file("pair");
  int fd = ::open(pair.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  uint32_t zero[2] = {0, 0};
  ASSERT_EQ(::pwrite(fd, zero, sizeof zero, 0), 8);
  ::close(fd);

  auto body = [&](const std::function<void(char)>&) {
    return exerciseSharedPair(pair) == 0 ? 0 : 1;
  };
  ForkedChild first(body), second(body);
  ASSERT_TRUE(first.started() && second.started());
  EXPECT_EQ(exerciseSharedPair(pair), 0);
  EXPECT_EQ(first.exitCode(kLong), 0);
  EXPECT_EQ(second.exitCode(kLong), 0);
}

TEST_F(DatabaseLockTest, WriterKeepsTheReaderOfAnotherProcessOut) {
  DatabaseLock::instance().writeLock();
  ForkedChild child([](const std::function<void(char)>& send) {
    send('S');
    DatabaseLock::Reader reader;
    send('R');
    return 0;
  });
  ASSERT_EQ(child.nextByte(kLong), 'S');
  EXPECT_EQ(child.nextByte(kShort), -1);
  DatabaseLock::instance().writeUnlock();
  EXPECT_EQ(child.nextByte(kLong), 'R');
  EXPECT_EQ(child.exitCode(kLong), 0);
}

TEST_F(DatabaseLockTest, ReaderOfAnotherProcessWaitsForTheLastReaderHere) {
  DatabaseLock& lock = DatabaseLock::instance();
  lock.readLock();
  // A second reader on another thread joins the hold this process has.
  std::promise<void> release;
  auto other = std::async(std::launch::async, [&] {
    lock.readLock();
    release.get_future().wait();
    lock.readUnlock();
  });
  ForkedChild child([](const std::function<void(char)>& send) {
    send('S');
    DatabaseLock::Reader reader;
    send('R');
    return 0;
  });
  ASSERT_EQ(child.nextByte(kLong), 'S');
  EXPECT_EQ(child.nextByte(kShort), -1);
  lock.readUnlock();
  EXPECT_EQ(child.nextByte(kShort), -1) << "the other thread still reads";
  release.set_value();
  other.get();
  EXPECT_EQ(child.nextByte(kLong), 'R');
  EXPECT_EQ(child.exitCode(kLong), 0);
}

TEST_F(DatabaseLockTest, ReadHoldKeepsWritersOutUntilItEnds) {
  DatabaseLock& lock = DatabaseLock::instance();
  lock.beginHold();
  lock.beginHold();
  auto writer = std::async(std::launch::async, [] { DatabaseLock::Writer writer; });
  ForkedChild child([](const std::function<void(char)>& send) {
    send('S');
    DatabaseLock::Writer writer;
    send('W');
    return 0;
  });
  ASSERT_EQ(child.nextByte(kLong), 'S');
  // Readers of the holding thread take nothing of their own, so a waiting writer does not
  // block them.
  { DatabaseLock::Reader inside; }
  lock.endHold();
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(kShort)), std::future_status::timeout)
      << "the outer hold still reads";
  EXPECT_EQ(child.nextByte(kShort), -1);
  lock.endHold();
  lock.endHold();  // an end without a hold changes nothing
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(kLong)), std::future_status::ready);
  EXPECT_EQ(child.nextByte(kLong), 'W');
  EXPECT_EQ(child.exitCode(kLong), 0);
}

TEST_F(DatabaseLockTest, ChildForkedInsideAReadHoldHoldsNothing) {
  DatabaseLock::instance().beginHold();
  ForkedChild child([](const std::function<void(char)>& send) {
    // The parent's hold keeps this writer out until the parent ends it.
    DatabaseLock::Writer writer;
    send('W');
    return 0;
  });
  EXPECT_EQ(child.nextByte(kShort), -1);
  DatabaseLock::instance().endHold();
  EXPECT_EQ(child.nextByte(kLong), 'W');
  EXPECT_EQ(child.exitCode(kLong), 0);
}

TEST_F(DatabaseLockTest, HolderKilledWithSigkillReleasesTheLock) {
  ForkedChild child([](const std::function<void(char)>& send) {
    DatabaseLock::instance().writeLock();
    send('L');
    ::pause();
    return 0;
  });
  ASSERT_EQ(child.nextByte(kLong), 'L');
  const ChangeCount& changes = ChangeCount::ofDataRoot();
  EXPECT_TRUE(ChangeCount::writing(changes.writes())) << "readers see a writer inside";
  auto reader = std::async(std::launch::async, [] { DatabaseLock::Reader reader; });
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(kShort)), std::future_status::timeout);
  child.killNow();
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(kLong)), std::future_status::ready);
  EXPECT_FALSE(ChangeCount::writing(changes.writes())) << "the next holder saw the writer died";
}

TEST_F(DatabaseLockTest, LockMovesWithTheDataRoot) {
  // A holder in another root does not keep this root's processes out.
  jv::test::ScratchDir elsewhere;
  ForkedChild child([&](const std::function<void(char)>& send) {
    ::setenv("JOYVALE_ROOT", elsewhere.path().c_str(), 1);
    DatabaseLock::Writer writer;
    send('L');
    ::pause();
    return 0;
  });
  ASSERT_EQ(child.nextByte(kLong), 'L');
  auto writer = std::async(std::launch::async, [] { DatabaseLock::Writer writer; });
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(kLong)), std::future_status::ready);
}

}  // namespace
}  // namespace sitedb
