/*
 * Runs the bookkeeping of the pool: dispatch decides whether a unit needs a new worker, queues it
 * and signals work_, while the worker records and counters follow each start, state change and
 * end. All of that happens under mutex_. The destructor marks the workers dead, waits until their
 * records are gone and then discards the units left over.
 */
#include "PoolDispatcher.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "AAutoMutex.h"
#include "AThread.h"
#include "FrameworkLog.h"
#include "GenericThreadDispatchElement.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "ManagedThread.h"

namespace {

// The names follow the order of WorkerState, so both must change together.
const char* stateName(int state) {
  static const char* const names[] = {"Persistent-Idle", "Persistent-Running", "Transient-Idle",
                                      "Transient-Running", "Dead"};
  return state >= 0 && state <= 4 ? names[state] : "Unknown Activity";
}

}  // namespace

PoolDispatcher::PoolDispatcher(const char* name)
    : name_(name ? name : ""), handleMutex_(std::make_shared<AMutex>()) {}

int PoolDispatcher::compareWorkers(int id, const Worker* worker) {
  // Highest id first.
  return worker->id > id ? -1 : worker->id == id ? 0 : 1;
}

PoolDispatcher::~PoolDispatcher() {
  mutex_.lock();
  closing_ = true;
  Workers::Iterator walk(workers_);
  for (Worker* worker = walk.first(); worker; worker = walk.next()) setState(*worker, DEAD);
  work_.broadcast();
  while (hasWorkers()) {
    const char* waiting = "PoolDispatcher::d-tor() Waiting for threads to end";
    LogWhenWanted(miqLogOptions, MIQRecord::TYPE_GENERAL, 0, waiting);
    LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_TASKMGR, waiting);
    // Look again every half second; each worker that ends wakes this wait early.
    ACondVar::Deadline deadline = std::chrono::system_clock::now() + std::chrono::milliseconds(500);
    bool timedOut = false;
    while (hasWorkers() && !timedOut) timedOut = work_.waitCommon(&deadline);
  }
  // Released before the handle mutex is taken, because the lock order puts the handle mutex first.
  mutex_.unlock();

  // Units that never ran: whoever waits for them is told, their handles forget them.
  handleMutex_->lock();
  for (GenericThreadDispatchElement* unit : pending_) {
    unit->postWaiters();
    delete unit;
  }
  handleMutex_->unlock();
}

void PoolDispatcher::dispatch(GenericThreadDispatchElement* unit) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  int count = workerCount_;
  maxThreadLevel_ = std::max(maxThreadLevel_, count);
  // Every pending unit needs a worker of its own: a unit may wait for another one to run.
  // A pool that is going away starts none: what is queued then is discarded.
  if (!closing_ && pending_.size() + 1 > static_cast<size_t>(idleCount_)) {
    // With limits of 2 persistent and 5 in all, workers one and two are persistent, three to five
    // transient; after that the unit waits for a worker to come free.
    if (count < unit->persistentWorkers()) {
      generateThread(unit, PERSISTENT_IDLE);
    } else if (count < unit->maxWorkers()) {
      generateThread(unit, TRANSIENT_IDLE);
    }
  }
  pending_.push_back(unit);
  work_.signal();
}

void PoolDispatcher::setState(Worker& worker, int state) {
  // Idle to running adds 0 - 1 = -1, running to idle adds 1, and running to dead adds 0.
  idleCount_ += static_cast<int>(idle(state)) - static_cast<int>(idle(worker.state));
  worker.state = state;
}

void PoolDispatcher::removeWorker(int id) {
  if (Worker* worker = workers_.find(id)) {
    // Marking it dead first takes an idle worker out of idleCount_ before its record is deleted.
    setState(*worker, DEAD);
    --workerCount_;
    workers_.remove(id);
  }
}

void PoolDispatcher::generateThread(GenericThreadDispatchElement* unit, WorkerState state) {
  int id = ++lastWorkerId_;
  workers_.insert(new Worker{id, state}, id);
  ++workerCount_;
  idleCount_ += static_cast<int>(idle(state));
  auto* worker = new ManagedThread(this, id, &unit->startupSemaphore());
  // Cleared before the thread starts, so an earlier post cannot end the wait below and the new
  // worker's post is not lost.
  unit->startupSemaphore().clear();
  try {
    AThread(ManagedThread::main, worker, 0);
  } catch (...) {
    // Undoes the record and the counts. dispatch has not queued the unit yet, so it is not left in
    // pending_ when the exception passes through.
    removeWorker(id);
    delete worker;
    throw;
  }
  // The pool mutex is still held here, so the worker has to post before it first needs that mutex.
  unit->startupSemaphore().wait(-1);
}

void PoolDispatcher::generalStatus() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  Workers::Iterator walk(workers_);
  for (Worker* worker = walk.first(); worker; worker = walk.next()) {
    std::cout << "tManager():  " << name_ << "  " << worker->id << "  " << stateName(worker->state)
              << std::endl;
  }
  std::cout << "tManager():  " << name_ << "   Maximum Thread Level: " << maxThreadLevel_
            << std::endl;
}
