/*
 * Decides when a task is due, runs it and records the outcome in the task's store. reloadTask
 * fills the window fields and writes the next run; run checks that time or a signal and calls
 * runFunction either directly or through PoolRun on a pool thread. Both ways put beginRun and
 * endRun around the work, and lock_ guards the fields and the run records.
 */
#include "SingleTask.h"

#include <cstdint>
#include <cstdlib>

#include "AAutoMutex.h"
#include "FrameworkClock.h"
#include "SysDB.h"
#include "TMMemberFunctionBase.h"
#include "TaskLog.h"
#include "ThreadElementPools.h"

namespace {

constexpr uint32_t kStoredNone = 0xFFFFFFFFu;

long now() {
  return FrameworkClock::current().now();
}

}  // namespace

// Carries a run to the pool. It holds only a reference, so the task must outlive it; the outcome
// goes through endRun, not through this return value.
class SingleTask::PoolRun final : public TMMemberFunctionBase {
 public:
  explicit PoolRun(SingleTask& task) : task_(task) {}
  long run() override {
    task_.runOnPool();
    return 0;
  }

 private:
  SingleTask& task_;
};

SingleTask::SingleTask(AsyncTask* parent, SysDB* store) : AsyncTask(parent, store) {
  reloadTask();
  if (store->getLong("TaskRunning") != 0) store->setLong("TaskRunning", 0);
}

SingleTask::~SingleTask() = default;

long SingleTask::readTime(const char* value) const {
  // The cast to 32 unsigned bits restores times above 2147483647 even if they come back negative:
  // -1294967296 becomes 3000000000.
  auto stored = static_cast<uint32_t>(store()->getLong(value));
  return stored == kStoredNone ? TaskWindow::kNone : static_cast<long>(stored);
}

void SingleTask::writeTime(const char* value, long time) {
  store()->setLong(value, time == TaskWindow::kNone ? kStoredNone : static_cast<uint32_t>(time));
}

void SingleTask::reloadTask() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  window_.absoluteBegin = getLongFromTree("TaskAbsoluteWindowBegin");
  window_.absoluteEnd = getLongFromTree("TaskAbsoluteWindowEnd");
  window_.absoluteFrequency = getLongFromTree("TaskAbsoluteWindowFrequency");
  window_.dailyBegin = getLongFromTree("TaskPeriodicWindowTimeBegin");
  window_.dailyEnd = getLongFromTree("TaskPeriodicWindowTimeEnd");
  window_.dailyFrequency = getLongFromTree("TaskPeriodicWindowFrequency");
  unsigned long size = 0;
  void* days = getBinaryFromTree("TaskPeriodicWindowDays", &size);
  // hasDays keeps a missing mask apart from a mask of 0. Only the first byte of the value is used.
  window_.hasDays = days && size > 0;
  window_.days = window_.hasDays ? *static_cast<unsigned char*>(days) : 0;
  std::free(days);
  runViaSignal_ = getLongFromTree("TaskRunViaSignal") != 0;
  enabled_ = getLongFromTree("TaskEnabled") != 0;
  calculateNextRun();
}

void SingleTask::calculateNextRun() {
  writeTime("TaskNextRun", window_.nextRun(readTime("TaskLastRun"), now()));
}

// With a next run at 500, asking after 400 gives 500, and asking after 500 gives 0.
long SingleTask::queryTaskNextRun(long after) {
  lock_.lock();
  long next = readTime("TaskNextRun");
  lock_.unlock();
  return next > after ? next : 0;
}

AsyncTask* SingleTask::findKeyOwner(const LiteString& key) {
  return queryFullKey() == key ? this : nullptr;
}

void SingleTask::run(int multithreaded, int, int signalled) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  long next = readTime("TaskNextRun");
  // A signal makes the task due whatever its next run says, but a disabled task still does not
  // start.
  bool due = (signalled && runViaSignal_) || (next != TaskWindow::kNone && now() >= next);
  if (!enabled_ || !due) return;
  // On this path lock_ stays held during the work, so other threads' queries wait until it ends.
  if (!multithreaded) {
    store()->setLong("TaskRunning", 1);
    long previous = beginRun();
    endRun(runFunction(), previous);
    return;
  }
  if (store()->getLong("TaskRunning") != 0) return;
  // Set before the unit is handed over, so a later pass sees the run even while it still waits for
  // a pool thread.
  store()->setLong("TaskRunning", 1);
  TMHandle* handle = TaskManagerThreadElement::create(new PoolRun(*this));
  // Refused while the pools shut down: the task stays due.
  if (!handle) {
    store()->setLong("TaskRunning", 0);
    return;
  }
  handle->run();
  delete handle;
}

void SingleTask::runOnPool() {
  // run() holds lock_ while it submits, so the records change only after it has returned.
  lock_.lock();
  long previous = beginRun();
  lock_.unlock();
  // The task's lock is free while its work runs, so the scheduler's passes go on.
  TaskReturnValue result = runFunction();
  lock_.lock();
  endRun(result, previous);
  lock_.unlock();
}

// Call with lock_ held. The start time is stored at once, so a successful run is scheduled from
// its start, not its end.
long SingleTask::beginRun() {
  long previous = readTime("TaskLastRun");
  store()->setLong("TaskCompleted", 0);
  writeTime("TaskLastRun", now());
  return previous;
}

// With a last run of 1000 and a start at 5000, success keeps 5000 and computes the next run from
// it; failure puts 1000 back and leaves "TaskNextRun" alone.
void SingleTask::endRun(TaskReturnValue result, long previousLastRun) {
  if (result == 0) {
    calculateNextRun();
    writeTime("TaskCompleted", now());
  } else {
    writeTime("TaskLastRun", previousLastRun);
  }
  store()->setLong("TaskRunning", 0);
}

TaskReturnValue SingleTask::runFunction() {
  warnTask("SingleTask::runFunction() invoked and not overridden!");
  return 1;
}

// Takes a reference so that the field is read under the lock; a by-value parameter would be copied
// before it.
template <typename T>
T SingleTask::locked(const T& field) {
  lock_.lock();
  T value = field;
  lock_.unlock();
  return value;
}

// Like the other setters, leaves "TaskNextRun" as it is, and the next reloadTask overwrites the
// field.
void SingleTask::setTaskAbsoluteFrequency(long seconds) {
  lock_.lock();
  window_.absoluteFrequency = seconds;
  lock_.unlock();
}

void SingleTask::setTaskAbsoluteWindow(long begin, long end) {
  lock_.lock();
  window_.absoluteBegin = begin;
  window_.absoluteEnd = end;
  lock_.unlock();
}

void SingleTask::setTaskPeriodicFrequency(long seconds) {
  lock_.lock();
  window_.dailyFrequency = seconds;
  lock_.unlock();
}

void SingleTask::setTaskPeriodicWindowTime(long begin, long end) {
  lock_.lock();
  window_.dailyBegin = begin;
  window_.dailyEnd = end;
  lock_.unlock();
}

void SingleTask::setTaskPeriodicWindowDays(unsigned char mask) {
  lock_.lock();
  // Makes even a mask of 0 count as given.
  window_.hasDays = 1;
  window_.days = mask;
  lock_.unlock();
}

long SingleTask::queryTaskAbsoluteWindowBegin() {
  return locked(window_.absoluteBegin);
}

long SingleTask::queryTaskAbsoluteWindowEnd() {
  return locked(window_.absoluteEnd);
}

long SingleTask::queryTaskAbsoluteWindowFrequency() {
  return locked(window_.absoluteFrequency);
}

long SingleTask::queryTaskPeriodicWindowTimeBegin() {
  return locked(window_.dailyBegin);
}

long SingleTask::queryTaskPeriodicWindowTimeEnd() {
  return locked(window_.dailyEnd);
}

long SingleTask::queryTaskPeriodicWindowFrequency() {
  return locked(window_.dailyFrequency);
}

unsigned char SingleTask::queryTaskPeriodicWindowDays() {
  return locked(window_.days);
}
