// ACondVar: a condition variable bound to one AMutex. Waiters are served first come, first
// served: each has its own wake-up node, so signal() wakes exactly the oldest waiter and
// broadcast() wakes those queued at that moment only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "UpqExport.h"

class AMutex;

class UPQ_EXPORT ACondVar {
 public:
  using Deadline = std::chrono::system_clock::time_point;

  explicit ACondVar(AMutex& mutex);
  // Wakes every waiter and returns once none is left inside the condition variable.
  ~ACondVar();
  ACondVar(const ACondVar&) = delete;
  ACondVar& operator=(const ACondVar&) = delete;

  // Wakes the longest waiter. The caller must own the bound mutex (UpqResourceException).
  void signal();
  // Wakes every queued waiter; any thread may call it. A caller that does not own the bound
  // mutex must keep the condition variable alive until the call returns: a woken waiter may
  // return (and its owner destroy this) before then.
  void broadcast();

  // The caller must own the bound mutex (UpqResourceException); it is released while waiting
  // and owned again on return. 1 when the wait timed out, 0 when woken.
  int wait();
  // `deadline` is absolute, in seconds of time(); a deadline already past times out at once.
  int timed_wait(long deadline);
  int waitCommon(const Deadline* deadline);

 private:
  struct Node;

  AMutex& mutex_;
  // Guards the queue, the pool and the count of threads inside; taken after the bound mutex.
  std::mutex queueLock_;
  std::deque<Node*> queue_;
  std::vector<std::unique_ptr<Node>> pool_;
  int inside_ = 0;
  std::condition_variable drained_;
};
