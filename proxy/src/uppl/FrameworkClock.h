// FrameworkClock: the clock of the framework's long waits (a data buffer's read time-out, the
// task scheduler's passes). Code reads the time and waits through the current clock, so a test
// can put a clock of its own in place and move time on instead of waiting for it.
#pragma once

#include "UpqExport.h"

class ACondVar;

class UPQ_EXPORT FrameworkClock {
 public:
  virtual ~FrameworkClock() = default;

  // Seconds of the run-time library clock.
  virtual long now() = 0;
  // Waits on the condition, whose mutex the caller owns, until it is woken or the clock reaches
  // the deadline. May return early: callers test their own state and the clock again.
  virtual void waitUntil(ACondVar& condition, long deadline) = 0;

  // The clock in use: the system's unless a test installed another.
  static FrameworkClock& current();
  // Puts a clock in place (null: the system's again). Call it while no wait is in progress.
  static void install(FrameworkClock* clock);
};
