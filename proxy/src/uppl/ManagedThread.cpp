#include "ManagedThread.h"

#include <chrono>

#include "GenericThreadDispatchElement.h"
#include "SysPriority.h"

namespace {

// How long a transient worker waits for work before it ends.
constexpr std::chrono::seconds kTransientStay{2};

}  // namespace

ManagedThread::ManagedThread(PoolDispatcher* pool, int id, MIQEventSemaphore* startup)
    : id_(id), pool_(pool), startup_(startup) {}

long ManagedThread::main(void* argument) {
  auto* worker = static_cast<ManagedThread*>(argument);
  // The semaphore belongs to a unit that may be gone once the dispatcher has seen this.
  worker->startup_->post();
  worker->startup_ = nullptr;
  worker->priority_ = SysQueryPriority();
  worker->loop();
  delete worker;
  return 0;
}

void ManagedThread::loop() {
  using P = PoolDispatcher;
  pool_->mutex_.lock();
  P::Worker* record;
  bool idledOut = false;
  while ((record = pool_->workers_.find(id_)) && record->state != P::DEAD) {
    bool persistent = record->state == P::PERSISTENT_IDLE || record->state == P::PERSISTENT_RUNNING;
    if (pool_->pending_.empty()) {
      if (idledOut) break;
      pool_->setState(*record, persistent ? P::PERSISTENT_IDLE : P::TRANSIENT_IDLE);
      idledOut = awaitWork(*record, persistent);
      continue;
    }
    idledOut = false;
    pool_->setState(*record, persistent ? P::PERSISTENT_RUNNING : P::TRANSIENT_RUNNING);
    GenericThreadDispatchElement* unit = pool_->pending_.back();
    pool_->pending_.pop_back();
    pool_->mutex_.unlock();
    runUnit(unit);
    pool_->mutex_.lock();
  }
  die();
}

bool ManagedThread::awaitWork(const PoolDispatcher::Worker& record, bool persistent) {
  using P = PoolDispatcher;
  auto waiting = [&] { return pool_->pending_.empty() && record.state != P::DEAD; };
  if (persistent) {
    while (waiting()) pool_->work_.wait();
    return false;
  }
  // A transient worker stays a moment before it ends: under load, units come faster than
  // threads could be made for them one by one.
  ACondVar::Deadline deadline = std::chrono::system_clock::now() + kTransientStay;
  bool timedOut = false;
  while (waiting() && !timedOut) timedOut = pool_->work_.waitCommon(&deadline) != 0;
  return timedOut && waiting();
}

void ManagedThread::runUnit(GenericThreadDispatchElement* unit) {
  AMutex& handleMutex = unit->handleMutex();
  handleMutex.lock();
  unit->setStatus(GTDE_RUNNING);
  handleMutex.unlock();
  unit->run();
  // A unit may have changed the thread's priority.
  SysSetPriority(priority_);
  handleMutex.lock();
  unit->postWaiters();
  delete unit;
  handleMutex.unlock();
}

void ManagedThread::die() {
  pool_->removeWorker(id_);
  // The pool's destructor waits for its last worker.
  pool_->work_.broadcast();
  pool_->mutex_.unlock();
}
