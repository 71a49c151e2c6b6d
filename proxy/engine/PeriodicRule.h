// PeriodicRule: a MEG that the periodic thread of its rule set runs every so often. Its
// condition is the interval, in words: "2 hours and 30 minutes", "1 day", "90" (seconds).
#pragma once

#include <atomic>

#include "MEGRule.h"

class UPQMEGL_EXPORT PeriodicRule final : public MEGRule {
 public:
  // Reads the condition as the interval (null or blanks: 0) instead of parsing it as a rule
  // condition: BAD_CONDITION with the options word 0 when it is no interval.
  unsigned long init(_megregistration* registration,
                     std::unique_ptr<RequestModule> module) override;

  // Seconds from one start to the next; 0 runs the rule on every pass.
  long interval() const { return interval_; }
  // Due when it never ran, or when its interval has passed since its last start.
  int isDue(long now) const;
  // Notes the start time and runs the MEG. An exception the MEG raises is reported and gives
  // 0, so the periodic thread goes on.
  int run(_megmeta* meta);

  // Words are separated by blanks, tabs and line feeds. "hour…", "day…", "minute…" and
  // "second…" add the pending number (1 at first) of their unit, "and" resets the number, a
  // word starting with digits sets it; a trailing number of 2 or more adds seconds. False
  // for any other word, a number of 0, or a sum that does not fit.
  static bool parseInterval(const char* text, long& seconds);

 private:
  long interval_ = 0;
  // Clock seconds of the last start; 0 before the first.
  std::atomic<long> lastStart_{0};
};
