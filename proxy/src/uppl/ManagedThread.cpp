#include "ManagedThread.h"

#include "GenericThreadDispatchElement.h"
#include "SysPriority.h"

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
  while ((record = pool_->workers_.find(id_)) && record->state != P::DEAD) {
    bool persistent = record->state == P::PERSISTENT_IDLE || record->state == P::PERSISTENT_RUNNING;
    if (pool_->pending_.empty()) {
      if (!persistent) break;
      record->state = P::PERSISTENT_IDLE;
      while (pool_->pending_.empty() && record->state != P::DEAD) pool_->work_.wait();
      continue;
    }
    record->state = persistent ? P::PERSISTENT_RUNNING : P::TRANSIENT_RUNNING;
    GenericThreadDispatchElement* unit = pool_->pending_.back();
    pool_->pending_.pop_back();
    pool_->mutex_.unlock();
    runUnit(unit);
    pool_->mutex_.lock();
  }
  die();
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
  pool_->workers_.remove(id_);
  // The pool's destructor waits for its last worker.
  pool_->work_.broadcast();
  pool_->mutex_.unlock();
}
