// TMHandle: the caller's hold on one unit of pool work. The unit is dispatched once with run();
// the pool's worker deletes it after it has run (posting its finish semaphore first), while a
// unit that was never dispatched goes with its handle.
#pragma once

#include <memory>

#include "UpqExport.h"

class AMutex;
class GenericThreadDispatchElement;
class MIQEventSemaphore;
class PoolDispatcher;

class UPQ_EXPORT TMHandle {
 public:
  TMHandle(PoolDispatcher* pool, GenericThreadDispatchElement* unit);
  ~TMHandle();
  TMHandle(const TMHandle&) = delete;
  TMHandle& operator=(const TMHandle&) = delete;

  // Dispatches the unit on its pool: GTDE_DONE, GTDE_ALREADY_DISPATCHED (reported on standard
  // error) or GTDE_NO_UNIT when the unit is gone.
  int run();
  // Posted once the unit has run, or when its pool discards it: GTDE_DONE or GTDE_NO_UNIT.
  int setFinishSemaphore(MIQEventSemaphore* finish);

  // The unit is being deleted; called under the handle mutex.
  void forgetUnit() { unit_ = nullptr; }

 private:
  PoolDispatcher* pool_;
  GenericThreadDispatchElement* unit_;
  // Shared with the pool, so a handle may outlive it.
  std::shared_ptr<AMutex> handleMutex_;
  bool dispatched_ = false;
};
