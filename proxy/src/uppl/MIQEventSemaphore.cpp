/*
 * Keeps a post count under one mutex and wakes waiters through one condition. A wait leaves the
 * count as it is, so a single post lets any number of waiters through until clear().
 */
#include "MIQEventSemaphore.h"

#include <chrono>

MIQEventSemaphore::MIQEventSemaphore(int initialCount) : count_(initialCount) {}

MIQEventSemaphore::~MIQEventSemaphore() {
  mutex_.lock();
  closing_ = true;
  posted_.broadcast();
  while (waiters_ > 0) posted_.wait();
  mutex_.unlock();
}

int MIQEventSemaphore::post() {
  mutex_.lock();
  int count = ++count_;
  posted_.broadcast();
  mutex_.unlock();
  return count;
}

int MIQEventSemaphore::clear() {
  mutex_.lock();
  int count = count_;
  count_ = 0;
  mutex_.unlock();
  return count;
}

int MIQEventSemaphore::queryPosts() {
  mutex_.lock();
  int count = count_;
  mutex_.unlock();
  return count;
}

int MIQEventSemaphore::wait(int seconds) {
  mutex_.lock();
  ++waiters_;
  if (seconds != 0) {
    // Fixed once, so wake-ups that leave the count at 0 do not prolong the wait; a negative
    // seconds passes no deadline.
    ACondVar::Deadline deadline = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
    const ACondVar::Deadline* until = seconds > 0 ? &deadline : nullptr;
    bool timedOut = false;
    while (count_ == 0 && !closing_ && !timedOut) timedOut = posted_.waitCommon(until);
  }
  int count = count_;
  // The destructor waits on the same condition until the last waiter has left.
  if (--waiters_ == 0 && closing_) posted_.broadcast();
  mutex_.unlock();
  return count;
}
