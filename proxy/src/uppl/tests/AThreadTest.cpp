/*
 * Checks the life of framework threads: starting, joining, ending early, per-thread data and the
 * report for an escaped exception. Entries are plain functions or cloneable objects, and a
 * thread's long result reaches whoever waits for it. Semaphores, atomics and polling helpers fix
 * the order between threads where a check depends on it. The last test runs in child processes,
 * because the behaviour it checks ends the process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "AException.h"
#include "AThread.h"
#include "AThreadTypeBase.h"
#include "MIQEventSemaphore.h"
#include "ThreadTestSupport.h"
#include "UpqException.h"

namespace {

// The number travels in the pointer itself, so no storage has to outlive the start.
long returnArgument(void* argument) {
  return reinterpret_cast<long>(argument);
}

// Blocks until the semaphore is posted and passes the result of the wait on as the exit code.
long waitForPost(void* semaphore) {
  return static_cast<MIQEventSemaphore*>(semaphore)->wait(-1);
}

class Multiplier : public AMemFnBase {
 public:
  explicit Multiplier(long factor) : factor_(factor) {}
  long call(void* argument) override { return factor_ * reinterpret_cast<long>(argument); }
  // Gives the thread an object of its own, so the caller's may go out of scope while the thread
  // runs.
  AMemFnBase* clone() const override { return new Multiplier(*this); }

 private:
  long factor_;
};

}  // namespace

TEST(AThread, AJoinableThreadHandsItsExitCodeToItsWaiter) {
  // The last argument decides whether the thread can be waited for: 1 is joinable, 0 detached.
  AThread plain(returnArgument, reinterpret_cast<void*>(42), 1);
  EXPECT_EQ(plain.wait(), 42);

  AThread bound;
  {
    Multiplier triple(3);
    bound.start(triple, reinterpret_cast<void*>(5), 1);
  }  // the thread runs its own clone
  // Waiting by id works like waiting through the object; 3 x 5 gives 15.
  EXPECT_EQ(AThread::waitfor(AThreadId(bound)), 15);
  // Collected once: the thread is gone.
  EXPECT_THROW(bound.wait(), UpqUserException);
}

TEST(AThread, JoiningAThreadThatHasFinishedReturnsItsExitCode) {
  MIQEventSemaphore done;
  struct Entry : AMemFnBase {
    long call(void* semaphore) override {
      static_cast<MIQEventSemaphore*>(semaphore)->post();
      return 9;
    }
    AMemFnBase* clone() const override { return new Entry; }
  };
  // Entry() is a temporary that ends with this statement, so the thread depends on the clone.
  AThread thread(Entry(), &done, 1);
  // Once this returns, the entry has nothing left to do but return 9.
  done.wait(-1);
  EXPECT_EQ(thread.wait(), 9);
}

TEST(AThread, ThreadsThatReturnAtOnceLeaveTheRegistryCleanly) {
  static std::atomic<int> ran;
  // The counter is static so that the lambda can reach it without a capture, which would prevent
  // its conversion to a function pointer. It therefore needs a reset when the test is repeated in
  // one process.
  ran = 0;
  for (int i = 0; i < 20; ++i) {
    // The AThread object is a temporary and may be gone before its detached thread has run.
    AThread(
        [](void*) -> long {
          ++ran;
          return 0;
        },
        nullptr, 0);
  }
  waitUntil([] { return ran.load() == 20; });
  // Joinable threads must still deliver their own exit codes after the burst of detached ones.
  for (long i = 0; i < 5; ++i) {
    EXPECT_EQ(AThread(returnArgument, reinterpret_cast<void*>(i), 1).wait(), i);
  }
}

TEST(AThread, MisuseRaisesUserExceptions) {
  AThread unstarted;
  EXPECT_THROW(unstarted.id(), UpqUserException);
  EXPECT_THROW(unstarted.wait(), UpqUserException);
  EXPECT_THROW(AThreadId{unstarted}, UpqUserException);
  EXPECT_THROW(AThread::waitfor(AThreadId()), UpqUserException);

  MIQEventSemaphore release;
  AThread detached(waitForPost, &release, 0);
  EXPECT_THROW(detached.wait(), UpqUserException);

  AThread joinable(waitForPost, &release, 1);
  std::atomic<uint32_t> firstWaiter{0};
  long collected = 0;
  std::thread first([&] {
    firstWaiter = AThreadId::current().systemId();
    collected = joinable.wait();
  });
  // A non-zero id shows that the thread runs, but not yet that it waits.
  waitUntil([&] { return firstWaiter.load() != 0; });
  // The first waiter must be blocked in wait() before the second attempt, or the main thread could
  // become the first waiter itself.
  waitUntilBlocked(firstWaiter);
  EXPECT_THROW(joinable.wait(), UpqUserException);
  release.post();
  first.join();
  // The refused second wait did not disturb the first, which still collects the result of the
  // semaphore wait.
  EXPECT_EQ(collected, 1);
}

namespace {

struct SetOnUnwind {
  bool* flag;
  // Runs when the stack is unwound, which shows that the thread's locals are destroyed on an early
  // end.
  ~SetOnUnwind() { *flag = true; }
};

void endDeepInside(bool* unwound) {
  SetOnUnwind guard{unwound};
  // Called one level below the entry, so the end has to pass through a frame with a live local.
  AThread::endCurrent(7);
}

}  // namespace

TEST(AThread, EndCurrentUnwindsTheThreadAndSetsItsExitCode) {
  bool unwound = false;
  AThread thread(
      [](void* flag) -> long {
        endDeepInside(static_cast<bool*>(flag));
        // Not reached; an exit code of 0 instead of 7 would show that endCurrent had returned.
        return 0;
      },
      &unwound, 1);
  EXPECT_EQ(thread.wait(), 7);
  EXPECT_TRUE(unwound);
}

TEST(AThread, EndCurrentOnAThreadTheFrameworkDidNotStartRaises) {
  testing::internal::CaptureStderr();
  // The test's main thread was not started through AThread, so there is no record to end.
  EXPECT_THROW(AThread::endCurrent(1), UpqUserException);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to locate terminating Thread's info\n");
}

namespace {

// Counts the Counted objects alive across all threads. It is atomic because threads create and
// delete them concurrently.
std::atomic<int> liveData{0};

struct Counted : AThreadData {
  Counted() { ++liveData; }
  ~Counted() override { --liveData; }
};

struct CountedKind : AThreadTypeBase {
  AThreadData* newData() const override { return new Counted; }
};

}  // namespace

TEST(AThreadTypeBase, EachThreadHasItsOwnObjectsUntilItEnds) {
  CountedKind kind;
  CountedKind otherKind;
  AThreadData* mine = kind.datap();
  // The first call creates the object, later calls in the same thread return it again.
  EXPECT_EQ(kind.datap(), mine);
  EXPECT_NE(otherKind.datap(), mine);
  // One object for each of the two kinds, both belonging to the main thread.
  EXPECT_EQ(liveData.load(), 2);

  struct Args {
    CountedKind* kind;
    AThreadData* mine;
  } args{&kind, mine};
  AThread thread(
      [](void* p) -> long {
        auto* a = static_cast<Args*>(p);
        AThreadData* theirs = a->kind->datap();
        // The main thread's two objects plus this thread's one make 3. The combined truth value
        // becomes the exit code, 1 when all three checks hold.
        return theirs != a->mine && a->kind->datap() == theirs && liveData.load() == 3;
      },
      &args, 1);
  EXPECT_EQ(thread.wait(), 1);
  // The framework thread deleted its object as it ended.
  EXPECT_EQ(liveData.load(), 2);
  // The main thread is not ended by the framework, so its two objects are released by this
  // explicit call.
  AThreadTypeBase::threadEnds();
  EXPECT_EQ(liveData.load(), 0);
}

TEST(AThreadId, ComparesOnlyValidIdsAndFormatsInDecimal) {
  AThreadId invalid;
  AThreadId self = AThreadId::current();
  EXPECT_FALSE(invalid.isValid());
  EXPECT_TRUE(self.isValid());
  // Two invalid ids do not count as equal, so == cannot serve as a test for invalidity.
  EXPECT_FALSE(invalid == AThreadId());
  EXPECT_TRUE(invalid != AThreadId());
  EXPECT_TRUE(self == AThread::currentId());
  EXPECT_FALSE(self != AThreadId::current());
  std::ostringstream out;
  out << self;
  EXPECT_EQ(out.str(), std::to_string(self.systemId()));
  EXPECT_STREQ(self.format(), out.str().c_str());
}

namespace {

template <typename Thrower>
void runThrowingThread(Thrower thrower) {
  AThread thread(
      [](void* p) -> long {
        (*static_cast<Thrower*>(p))();
        return 0;
      },
      &thrower, 1);
  // Waiting keeps thrower, a local parameter, alive while the thread uses it, and gives the
  // exception time to end the process.
  thread.wait();
}

}  // namespace

TEST(AThreadDeathTest, AnExceptionThatEscapesAThreadIsReportedAndEndsTheProcess) {
  // This style runs the test binary anew for each death check instead of continuing in a forked
  // copy, which matters when threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A regular expression: the number before each line varies, so it is matched as digits.
  const char* head =
      "\n[0-9]+: Caught an exception in a child thread by TEMPORARY code in the AThread\n"
      "[0-9]+: library.  Below is the exception information.  Create an exception handler\n"
      "[0-9]+: for your thread to get such information in the future.\n[0-9]+: \n";
  EXPECT_DEATH(runThrowingThread([] {
                 AException e("it broke", 3, AException::recoverable);
                 e.aThrow(AExceptionLocation("a", nullptr, 0));
               }),
               std::string(head) +
                   "[0-9]+: The exception is derived from AException.\n"
                   "[0-9]+: Exception type is:  AException\n"
                   "[0-9]+: Message is:\n"
                   "[0-9]+:  it broke\n"
                   "[0-9]+: Location is:  file a; \n");
  // With all three parts given, the location lists file, function and line.
  EXPECT_DEATH(runThrowingThread([] {
                 AException e("x", 0, AException::recoverable);
                 e.aThrow(AExceptionLocation("f.cpp", "run", 12));
               }),
               "[0-9]+: Location is:  file f.cpp; function run; line 12\n");
  // This exception is not an AException and takes another branch of the report, without type or
  // location.
  EXPECT_DEATH(runThrowingThread([] { throw UpqResourceException("no handle"); }),
               std::string(head) +
                   "[0-9]+: The exception is derived from CException.\n"
                   "[0-9]+: Message is:no handle\n");
  // An int matches no supported class, so the general fallback message is expected, without the
  // usual heading.
  EXPECT_DEATH(runThrowingThread([] { throw 5; }),
               "\n([0-9]+): Unexpected error:  Caught an exception in a child thread [0-9]+: not "
               "derived from any supported exception class.\n");
}
