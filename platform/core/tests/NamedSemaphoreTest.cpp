/*
 * Checks a counting semaphore shared by name: counts held by a process come back when it dies,
 * while counts it merely posted stay. A helper process takes or posts counts and prints a line
 * once that is done, so the assertions that follow see a settled value. Waits of 0ms serve as
 * probes that take a count if there is one and return at once otherwise. The name, initial count
 * and maximum are given at each opening, but the initial count matters only to the opener that
 * creates the semaphore.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "IpcTestSupport.h"
#include "NamedSemaphore.h"

namespace jv {
namespace {

using namespace std::chrono_literals;
using test::Helper;
using NamedSemaphoreTest = test::IpcTest;

constexpr const char* kBrowserCount = "JvBrowserCountSempaphore";

TEST_F(NamedSemaphoreTest, CountsOfAKilledHolderComeBack) {
  NamedSemaphore semaphore(kBrowserCount, 3, 3);
  Helper holder({"semaphore-hold", kBrowserCount, "3", "3", "2"});
  ASSERT_EQ(holder.readLine(), "held");
  // The helper took 2 of the 3 counts, which leaves 1.
  EXPECT_EQ(semaphore.value(), 1);
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_FALSE(semaphore.wait(0ms));
  EXPECT_EQ(semaphore.value(), 0);

  holder.kill();
  // Only the dead holder's two counts return; the one this process took above stays taken, so the
  // value is 2 and not 3.
  EXPECT_EQ(semaphore.value(), 2) << "a watcher sees the counts come back";
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_FALSE(semaphore.wait(0ms));
}

// The browsers' count: the first one creates it, each takes a count, and the count before a
// release tells the last one (254 of 255).
TEST_F(NamedSemaphoreTest, CountBeforeReleaseTellsTheLastHolder) {
  NamedSemaphore first(kBrowserCount, 255, 255);
  EXPECT_TRUE(first.created());
  ASSERT_TRUE(first.wait(5000ms));
  Helper second({"semaphore-hold", kBrowserCount, "255", "255", "1"});
  ASSERT_EQ(second.readLine(), "held");

  // Both holders have one count, so the value before this release is 255 - 2 = 253: somebody else
  // is still there.
  EXPECT_EQ(first.release(), 253);
  second.kill();

  NamedSemaphore third(kBrowserCount, 255, 255);
  EXPECT_FALSE(third.created());
  ASSERT_TRUE(third.wait(5000ms));
  EXPECT_EQ(third.release(), 254);
}

TEST_F(NamedSemaphoreTest, ReleasePastTheMaximumIsRefused) {
  NamedSemaphore semaphore("Pool", 1, 2);
  EXPECT_EQ(semaphore.release(), 1);
  // The first release raised the count from 1 to the maximum 2. This one is refused and leaves it
  // at 2, as the two successful waits show.
  EXPECT_EQ(semaphore.release(), std::nullopt);
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_FALSE(semaphore.wait(0ms));
}

TEST_F(NamedSemaphoreTest, PostOfAProcessHoldingNoCountOutlivesIt) {
  NamedSemaphore semaphore("Queue", 0, 5);
  Helper producer({"semaphore-release", "Queue", "0", "5"});
  EXPECT_EQ(producer.readLine(), "0");
  EXPECT_EQ(producer.finish(), 0);
  EXPECT_TRUE(semaphore.wait(0ms));
  EXPECT_FALSE(semaphore.wait(0ms));
}

TEST_F(NamedSemaphoreTest, WaitRunsOutWhenNoCountComes) {
  NamedSemaphore semaphore("Queue", 0, 1);
  EXPECT_FALSE(semaphore.wait(20ms));
}

// Once no live process has the semaphore, the next opener starts afresh from its initial
// count, whether the last holders closed it or died.
TEST_F(NamedSemaphoreTest, NewGenerationStartsFromItsInitialCount) {
  {
    NamedSemaphore semaphore("Pool", 1, 5);
    EXPECT_TRUE(semaphore.created());
    semaphore.release();
    // The initial 0 is ignored because the semaphore exists: the count is 1 + 1 from the release,
    // enough for two waits.
    NamedSemaphore sameGeneration("Pool", 0, 5);
    EXPECT_FALSE(sameGeneration.created());
    EXPECT_TRUE(sameGeneration.wait(0ms));
    EXPECT_TRUE(sameGeneration.wait(0ms));
  }
  NamedSemaphore afterClose("Pool", 0, 5);
  EXPECT_TRUE(afterClose.created());
  EXPECT_FALSE(afterClose.wait(0ms));

  Helper holder({"semaphore-hold", "Left", "5", "5", "1"});
  ASSERT_EQ(holder.readLine(), "held");
  holder.kill();
  NamedSemaphore afterDeath("Left", 0, 1);
  EXPECT_TRUE(afterDeath.created());
  EXPECT_FALSE(afterDeath.wait(0ms));
}

TEST_F(NamedSemaphoreTest, CountsOutOfRangeAreRefused) {
  struct Counts {
    int initial, maximum;
  };
  for (Counts counts : {Counts{-1, 1}, Counts{2, 1}, Counts{0, 0}, Counts{0, 32768}}) {
    EXPECT_THROW(NamedSemaphore("Bad", counts.initial, counts.maximum), std::invalid_argument)
        << counts.initial << " of " << counts.maximum;
  }
}

}  // namespace
}  // namespace jv
