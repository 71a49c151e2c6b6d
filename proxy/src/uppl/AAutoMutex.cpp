/*
 * Checks ownership before unlocking, because the scope may end without the lock.
 */
#include "AAutoMutex.h"

#include "AMutex.h"

AAutoMutex::~AAutoMutex() {
  if (enabled_ && mutex_ && mutex_->amIowner()) mutex_->unlock();
}
