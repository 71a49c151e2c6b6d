// PoolDispatcher: a named thread pool. Units wait in a pending list, served last in, first
// out, by workers that are persistent (they wait for more work when idle) or transient (they
// end when they have found no work for a moment). Lock order: the handle mutex before the
// pool mutex.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ACondVar.h"
#include "AMutex.h"
#include "Skiplist.h"
#include "UpqExport.h"

class GenericThreadDispatchElement;
class ManagedThread;

class UPQ_EXPORT PoolDispatcher {
 public:
  explicit PoolDispatcher(const char* name);
  // Tells every worker to end and waits for them (a worker in the middle of a unit ends after
  // it); units still pending are deleted without running, their finish semaphores posted.
  ~PoolDispatcher();
  PoolDispatcher(const PoolDispatcher&) = delete;
  PoolDispatcher& operator=(const PoolDispatcher&) = delete;

  // Queues the unit, first starting a worker when there are fewer idle workers than pending
  // units (units may wait on one another) and the unit's limits allow one.
  void dispatch(GenericThreadDispatchElement* unit);
  // Writes every worker's state and the largest number of workers on standard output.
  void generalStatus();
  std::shared_ptr<AMutex> getHandleMutex() const { return handleMutex_; }

 private:
  friend class ManagedThread;

  enum WorkerState {
    PERSISTENT_IDLE = 0,
    PERSISTENT_RUNNING = 1,
    TRANSIENT_IDLE = 2,
    TRANSIENT_RUNNING = 3,
    DEAD = 4,
  };
  struct Worker {
    int id;
    int state;
  };
  using Workers = Skiplist<Worker, int>;

  static int compareWorkers(int id, const Worker* worker);
  static bool idle(int state) { return state == PERSISTENT_IDLE || state == TRANSIENT_IDLE; }
  // Changes a worker's state and keeps the idle count; under the pool mutex.
  void setState(Worker& worker, int state);
  // Removes a worker's record; under the pool mutex.
  void removeWorker(int id);
  // Starts a worker in `state` and returns once it runs; the caller holds the pool mutex.
  void generateThread(GenericThreadDispatchElement* unit, WorkerState state);
  bool hasWorkers() const { return Workers::Iterator(workers_).first() != nullptr; }

  AMutex mutex_;
  // Idle persistent workers wait on it; ending workers wake the destructor through it.
  ACondVar work_{mutex_};
  std::vector<GenericThreadDispatchElement*> pending_;
  Workers workers_{compareWorkers};
  int lastWorkerId_ = 0;
  // Kept with every change of the workers, so a dispatch need not walk them.
  int workerCount_ = 0;
  int idleCount_ = 0;
  std::string name_;
  int maxThreadLevel_ = 0;
  bool closing_ = false;
  std::shared_ptr<AMutex> handleMutex_;
};
