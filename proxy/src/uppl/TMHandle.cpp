/*
 * Guards the link between a handle and its unit with the pool's handle mutex. The constructor ties
 * the two together, run() hands the unit to the pool, and the destructor either cuts the link or
 * deletes a unit never dispatched.
 */
#include "TMHandle.h"

#include <iostream>

#include "AAutoMutex.h"
#include "GenericThreadDispatchElement.h"
#include "PoolDispatcher.h"

TMHandle::TMHandle(PoolDispatcher* pool, GenericThreadDispatchElement* unit)
    : pool_(pool), unit_(unit), handleMutex_(pool->getHandleMutex()) {
  handleMutex_->lock();
  unit_->setHandle(this);
  handleMutex_->unlock();
}

TMHandle::~TMHandle() {
  handleMutex_->lock();
  AAutoMutex unlock(handleMutex_.get());
  if (!unit_) return;
  if (dispatched_) {
    // The unit may outlive this handle now, so it must not keep a pointer to it.
    unit_->setHandle(nullptr);
    return;
  }
  std::cerr << "TMHandle::~TMHandle called but the GTDE was never dispatched!  Deleted."
            << std::endl;
  delete unit_;
}

int TMHandle::run() {
  handleMutex_->lock();
  AAutoMutex unlock(handleMutex_.get());
  // Checked before the unit, so a second run() reports the repeat even when the unit is already
  // gone.
  if (dispatched_) {
    std::cerr << "TMHandle::run GTDE has already been dispatched!  Ignored." << std::endl;
    return GTDE_ALREADY_DISPATCHED;
  }
  if (!unit_) return GTDE_NO_UNIT;
  pool_->dispatch(unit_);
  dispatched_ = true;
  return GTDE_DONE;
}

int TMHandle::setFinishSemaphore(MIQEventSemaphore* finish) {
  handleMutex_->lock();
  AAutoMutex unlock(handleMutex_.get());
  if (!unit_) return GTDE_NO_UNIT;
  unit_->setFinishSemaphore(finish);
  return GTDE_DONE;
}
