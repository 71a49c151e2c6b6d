/*
 * Runs small units of work through PoolDispatcher and checks which worker takes them, in what
 * order, and who deletes them. A test wraps its work in a unit, gives the unit to a TMHandle and
 * runs the handle; a worker then runs the work and posts the finish semaphore. The journal records
 * starts and can hold units inside their run, which keeps the pool in a known state while the test
 * looks at it. Because workers act on their own time, tests poll for starts, posts or worker
 * states before they check results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AMutex.h"
#include "AThreadId.h"
#include "GenericThreadDispatchElement.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"
#include "PoolDispatcher.h"
#include "TMHandle.h"
#include "ThreadElementPools.h"
#include "ThreadTestSupport.h"

namespace {

// What the units of one test did, in the order they began.
class Journal {
 public:
  // Workers call this from several threads at once, so the list is touched only under the mutex.
  void started(int n) {
    mutex_.lock();
    order_.push_back(n);
    mutex_.unlock();
  }
  // Returns a copy, so the caller can look at it without the lock while workers go on adding.
  std::vector<int> order() {
    mutex_.lock();
    std::vector<int> copy = order_;
    mutex_.unlock();
    return copy;
  }
  void waitForStarts(size_t n) {
    waitUntil([&] { return order().size() >= n; });
  }

  // Blocking units wait for this; its posts stay, so one post releases them all.
  MIQEventSemaphore release;

 private:
  AMutex mutex_;
  std::vector<int> order_;
};

// Notes its start before it blocks, so a test that has seen the start knows a worker is now held.
// The flag, if given, is set by the destructor and shows when the pool or the handle has let go of
// the work.
class Step : public TMMemberFunctionBase {
 public:
  Step(Journal& journal, int n, bool blocking, bool* deleted = nullptr)
      : journal_(journal), n_(n), blocking_(blocking), deleted_(deleted) {}
  ~Step() override {
    if (deleted_) *deleted_ = true;
  }
  long run() override {
    journal_.started(n_);
    if (blocking_) journal_.release.wait(-1);
    return n_;
  }

 private:
  Journal& journal_;
  int n_;
  bool blocking_;
  bool* deleted_;
};

// The first number caps the pool's threads, the second says how many of them are persistent. With
// {2, 1} the second worker is a transient one and a third unit has to wait.
struct Limits {
  int maxWorkers;
  int persistentWorkers;
};

// Makes a unit for the pool and its handle, with an optional finish semaphore.
std::unique_ptr<TMHandle> handleFor(PoolDispatcher& pool, TMMemberFunctionBase* work, Limits limits,
                                    MIQEventSemaphore* finish = nullptr) {
  // The unit shares the pool's handle mutex. It is deleted by the handle if it was never run,
  // otherwise by the pool's side.
  auto* unit = new GenericThreadDispatchElement(work, limits.maxWorkers, limits.persistentWorkers,
                                                pool.getHandleMutex());
  auto handle = std::make_unique<TMHandle>(&pool, unit);
  // Set before the run, since a worker may finish the unit as soon as it is dispatched.
  if (finish) handle->setFinishSemaphore(finish);
  return handle;
}

// The handle is a temporary and is gone right after run() returns, while the unit may still be
// waiting or running.
void dispatch(PoolDispatcher& pool, TMMemberFunctionBase* work, Limits limits,
              MIQEventSemaphore* finish = nullptr) {
  EXPECT_EQ(handleFor(pool, work, limits, finish)->run(), GTDE_DONE);
}

// Google Test allows one stdout capture at a time, so this and the helpers built on it cannot be
// used while a test captures stdout itself.
std::string status(PoolDispatcher& pool) {
  testing::internal::CaptureStdout();
  pool.generalStatus();
  return testing::internal::GetCapturedStdout();
}

// The state names of the pool's workers, highest id first.
std::vector<std::string> workerStates(PoolDispatcher& pool) {
  std::istringstream lines(status(pool));
  std::vector<std::string> states;
  // The heading with the thread level is skipped; from each other line the word after the last
  // blank is kept, such as "Persistent-Idle".
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Maximum Thread Level") == std::string::npos) {
      states.push_back(line.substr(line.rfind(' ') + 1));
    }
  }
  return states;
}

void waitForStates(PoolDispatcher& pool, const std::vector<std::string>& states) {
  waitUntil([&] { return workerStates(pool) == states; });
}

// Posts add up and are not used up by the query, so a test waits for running totals: 2 after two
// units, 3 after the next.
void waitForPosts(MIQEventSemaphore& semaphore, int n) {
  waitUntil([&] { return semaphore.queryPosts() >= n; });
}

}  // namespace

TEST(PoolDispatcher, IdleWorkersAbsorbAUnitWithoutANewWorker) {
  // The journal and the semaphore are declared before the pool, so the pool is destroyed first and
  // its workers never touch a dead object.
  Journal journal;
  MIQEventSemaphore done;
  PoolDispatcher pool("Test Pool");
  const Limits limits{5, 5};
  dispatch(pool, new Step(journal, 1, true), limits, &done);
  dispatch(pool, new Step(journal, 2, true), limits, &done);
  // Both units must be held at once; otherwise one worker could serve them in turn and the pool
  // would have a single thread.
  journal.waitForStarts(2);
  journal.release.post();
  waitForPosts(done, 2);
  // A post does not yet mean that the worker is idle again, so the states are awaited separately.
  waitForStates(pool, {"Persistent-Idle", "Persistent-Idle"});

  dispatch(pool, new Step(journal, 3, false), limits, &done);
  waitForPosts(done, 3);
  EXPECT_EQ(workerStates(pool).size(), 2u);
  EXPECT_NE(status(pool).find("tManager():  Test Pool   Maximum Thread Level: 2\n"),
            std::string::npos);
}

TEST(PoolDispatcher, BusyPersistentWorkersGetATransientHelperThatStaysAWhileWhenIdle) {
  Journal journal;
  MIQEventSemaphore done;
  PoolDispatcher pool("Test Pool");
  const Limits limits{100, 2};
  dispatch(pool, new Step(journal, 1, true), limits, &done);
  dispatch(pool, new Step(journal, 2, true), limits, &done);
  journal.waitForStarts(2);
  dispatch(pool, new Step(journal, 3, true), limits, &done);
  journal.waitForStarts(3);
  // This can be checked without polling, as all three units are blocked. The third worker is
  // beyond the two persistent ones and so is transient.
  EXPECT_EQ(workerStates(pool), (std::vector<std::string>{"Transient-Running", "Persistent-Running",
                                                          "Persistent-Running"}));
  journal.release.post();
  waitForPosts(done, 3);
  waitForStates(pool, {"Transient-Idle", "Persistent-Idle", "Persistent-Idle"});

  // While it stays, the idle helper takes work like any idle worker: no thread is added.
  dispatch(pool, new Step(journal, 4, false), limits, &done);
  waitForPosts(done, 4);
  EXPECT_NE(status(pool).find("Maximum Thread Level: 3\n"), std::string::npos);
  // The helper leaves after a while without work; the two persistent workers remain.
  waitForStates(pool, {"Persistent-Idle", "Persistent-Idle"});
}

TEST(PoolDispatcher, AFullPoolQueuesTheUnitUntilAWorkerIsFree) {
  Journal journal;
  MIQEventSemaphore done;
  PoolDispatcher pool("Test Pool");
  const Limits limits{2, 1};
  dispatch(pool, new Step(journal, 1, true), limits, &done);
  dispatch(pool, new Step(journal, 2, true), limits, &done);
  journal.waitForStarts(2);
  dispatch(pool, new Step(journal, 3, false), limits, &done);
  // Both workers are held, so the third unit can neither start nor bring a new thread.
  EXPECT_EQ(workerStates(pool).size(), 2u);
  EXPECT_EQ(journal.order().size(), 2u);
  journal.release.post();
  waitForPosts(done, 3);
  EXPECT_EQ(journal.order().back(), 3);
}

TEST(PoolDispatcher, UnitsThatWaitServeTheNewestFirst) {
  Journal journal;
  MIQEventSemaphore done;
  PoolDispatcher pool("Test Pool");
  const Limits limits{1, 1};
  dispatch(pool, new Step(journal, 1, true), limits, &done);
  // Unit 1 must hold the only worker before the others are queued, or one of them could run ahead
  // of it.
  journal.waitForStarts(1);
  for (int n = 2; n <= 4; ++n) dispatch(pool, new Step(journal, n, false), limits, &done);
  journal.release.post();
  waitForPosts(done, 4);
  EXPECT_EQ(journal.order(), (std::vector<int>{1, 4, 3, 2}));
}

TEST(PoolDispatcher, AUnitThatWaitsForALaterOneDoesNotStallBehindIt) {
  // Y posts what X waits for. With one idle worker, X (the newer, so served first) must not
  // take the only worker while Y waits behind it.
  struct Waiter : TMMemberFunctionBase {
    MIQEventSemaphore* signal;
    int* seen;
    long run() override { return *seen = signal->wait(30); }
  };
  struct Poster : TMMemberFunctionBase {
    MIQEventSemaphore* signal;
    long run() override { return signal->post(); }
  };
  Journal journal;
  MIQEventSemaphore done;
  MIQEventSemaphore signal;
  PoolDispatcher pool("Test Pool");
  const Limits limits{5, 5};
  dispatch(pool, new Step(journal, 1, false), limits, &done);
  waitForPosts(done, 1);
  waitForStates(pool, {"Persistent-Idle"});

  // Starts at a value other than the expected 1, and is read only after the third post, when the
  // waiter's run is over.
  int seen = -1;
  auto* waiter = new Waiter;
  waiter->signal = &signal;
  waiter->seen = &seen;
  auto* poster = new Poster;
  poster->signal = &signal;
  dispatch(pool, poster, limits, &done);
  dispatch(pool, waiter, limits, &done);
  waitForPosts(done, 3);
  EXPECT_EQ(seen, 1);
}

TEST(TMHandle, RunsItsUnitOnceAndReportsMisuse) {
  Journal journal;
  MIQEventSemaphore done;
  PoolDispatcher pool("Test Pool");
  const Limits limits{5, 5};
  // The unit blocks, so it is still running when the handle is run a second time.
  auto handle = handleFor(pool, new Step(journal, 1, true), limits, &done);
  EXPECT_EQ(handle->run(), GTDE_DONE);
  testing::internal::CaptureStderr();
  EXPECT_EQ(handle->run(), GTDE_ALREADY_DISPATCHED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "TMHandle::run GTDE has already been dispatched!  Ignored.\n");
  // The handle may go while its unit runs; the worker still posts and deletes the unit.
  handle.reset();
  journal.release.post();
  waitForPosts(done, 1);

  auto ran = handleFor(pool, new Step(journal, 2, false), limits, &done);
  ran->run();
  waitForPosts(done, 2);
  // The handle loses its unit a little after the post, hence the polling. Passing the same
  // semaphore again changes nothing while the unit is still there.
  waitUntil([&] { return ran->setFinishSemaphore(&done) == GTDE_NO_UNIT; });
}

TEST(TMHandle, AHandleDeletedBeforeItsRunDeletesItsUnit) {
  Journal journal;
  PoolDispatcher pool("Test Pool");
  bool deleted = false;
  auto handle = handleFor(pool, new Step(journal, 1, false, &deleted), {5, 5});
  testing::internal::CaptureStderr();
  handle.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "TMHandle::~TMHandle called but the GTDE was never dispatched!  Deleted.\n");
  // Deleting the unit also deletes the work inside it, though it never ran.
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(journal.order().empty());
}

TEST(PoolDispatcher, DestroyingWaitsForTheRunningUnitAndDiscardsThePendingOnes) {
  long logOptions = miqLogOptions.exchange(MIQRecord::FLAVOR_LOG | MIQRecord::TYPE_GENERAL |
                                           MIQRecord::TO_STDOUT);
  testing::internal::CaptureStdout();
  MessageManagerStart();

  Journal journal;
  MIQEventSemaphore done;
  MIQEventSemaphore discarded;
  auto pool = std::make_unique<PoolDispatcher>("Test Pool");
  const Limits limits{1, 1};
  dispatch(*pool, new Step(journal, 1, true), limits, &done);
  journal.waitForStarts(1);
  bool pendingDeleted = false;
  auto pending = handleFor(*pool, new Step(journal, 2, false, &pendingDeleted), limits, &discarded);
  pending->run();

  // Taken here because inside the lambda it would name the releasing thread.
  const uint32_t self = AThreadId::current().systemId();
  // Unit 1 is released only once this thread is asleep in the pool's destructor. Released earlier,
  // it could free the worker to run unit 2 before the pool starts to close.
  std::thread releaser([&] {
    waitUntilBlocked(self);
    journal.release.post();
  });
  pool.reset();
  releaser.join();
  EXPECT_EQ(done.queryPosts(), 1);
  // A discarded unit still posts its finish semaphore, so whoever waits for it is not left
  // hanging.
  EXPECT_EQ(discarded.queryPosts(), 1);
  EXPECT_TRUE(pendingDeleted);
  EXPECT_EQ(journal.order(), std::vector<int>{1});
  // The handle outlives its pool safely.
  EXPECT_EQ(pending->setFinishSemaphore(&done), GTDE_NO_UNIT);
  pending.reset();

  // The manager is ended before the capture is read, so that its messages have been written out.
  MessageManagerEnd();
  std::string out = testing::internal::GetCapturedStdout();
  miqLogOptions = logOptions;
  EXPECT_NE(out.find(" General           PoolDispatcher::d-tor() Waiting for threads to end\n"),
            std::string::npos)
      << out;
}

TEST(ThreadElement, ClassesMakeUnitsForTheirPoolsUntilThePoolsAreDestroyed) {
  CreateThreadPools();
  MIQEventSemaphore done;
  // Atomic because the units run in different pools and may count at the same time.
  std::atomic<int> ran{0};
  auto count = [](void* counter) -> long { return ++*static_cast<std::atomic<int>*>(counter); };
  std::unique_ptr<TMHandle> handles[] = {
      std::unique_ptr<TMHandle>(CacheAddThreadElement::create(count, &ran)),
      std::unique_ptr<TMHandle>(TestLinkThreadElement::create(count, &ran)),
      std::unique_ptr<TMHandle>(MEGThreadElement::create(count, &ran)),
      std::unique_ptr<TMHandle>(TaskManagerThreadElement::create(count, &ran))};
  for (auto& handle : handles) {
    ASSERT_TRUE(handle);
    handle->setFinishSemaphore(&done);
    EXPECT_EQ(handle->run(), GTDE_DONE);
  }
  waitForPosts(done, 4);
  EXPECT_EQ(ran.load(), 4);

  testing::internal::CaptureStdout();
  MEGThreadElement::queryCurrentStatus();
  std::string meg = testing::internal::GetCapturedStdout();
  EXPECT_NE(meg.find("tManager():  MEG Pool  1  "), std::string::npos) << meg;

  // One pool is destroyed ahead of the rest, and DestroyThreadPools must cope with its absence.
  TaskManagerThreadElement::destroyPool();
  DestroyThreadPools();
  EXPECT_EQ(MEGThreadElement::create(count, &ran), nullptr);
  Journal journal;
  bool deleted = false;
  // When there is no pool, create still takes over the work and deletes it, so the caller must not
  // use it afterwards.
  EXPECT_EQ(TaskManagerThreadElement::create(new Step(journal, 1, false, &deleted)), nullptr);
  EXPECT_TRUE(deleted);

  // The pools can be made again after they were destroyed; the fifth post shows that the new one
  // works.
  CreateThreadPools();
  std::unique_ptr<TMHandle> again(MEGThreadElement::create(count, &ran));
  ASSERT_TRUE(again);
  again->setFinishSemaphore(&done);
  again->run();
  waitForPosts(done, 5);
  DestroyThreadPools();
}
