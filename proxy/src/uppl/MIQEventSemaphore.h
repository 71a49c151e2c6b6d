// MIQEventSemaphore: a counting event. Posts are kept until clear(), so a waiter that comes
// after a post returns at once.
#pragma once

#include "ACondVar.h"
#include "AMutex.h"
#include "UpqExport.h"

class UPQ_EXPORT MIQEventSemaphore {
 public:
  explicit MIQEventSemaphore(int initialCount = 0);
  // Wakes every waiter (they return the count, 0) and returns once all have left wait().
  ~MIQEventSemaphore();
  MIQEventSemaphore(const MIQEventSemaphore&) = delete;
  MIQEventSemaphore& operator=(const MIQEventSemaphore&) = delete;

  // Adds one post and wakes the waiters; the new count.
  int post();
  // Sets the count to 0; the count it had.
  int clear();
  int queryPosts();
  // When the count is 0, waits for a post: -1 without limit, 0 not at all, n > 0 up to n
  // seconds. The count (0 means no post came).
  int wait(int seconds = -1);

 private:
  AMutex mutex_;
  ACondVar posted_{mutex_};
  int count_;
  int waiters_ = 0;
  bool closing_ = false;
};
