// ManagedThread: one worker of a PoolDispatcher. It runs pending units until its pool tells
// it to end or, when transient, until it has found no work for a moment.
#pragma once

#include "PoolDispatcher.h"

class GenericThreadDispatchElement;
class MIQEventSemaphore;

class ManagedThread {
 public:
  ManagedThread(PoolDispatcher* pool, int id, MIQEventSemaphore* startup);

  // The worker thread's entry; deletes the ManagedThread as the thread ends.
  static long main(void* worker);

 private:
  void loop();
  // Waits, under the pool mutex, until a unit is pending or the worker is told to end; true
  // when a transient worker waited its whole stay for nothing.
  bool awaitWork(const PoolDispatcher::Worker& record, bool persistent);
  void runUnit(GenericThreadDispatchElement* unit);
  // Leaves the pool; called with the pool mutex held, which it releases.
  void die();

  int priority_ = 0;
  int id_;
  PoolDispatcher* pool_;
  MIQEventSemaphore* startup_;
};
