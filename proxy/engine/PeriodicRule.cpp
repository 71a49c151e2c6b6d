/*
 * Turns an interval in words into seconds and decides when a module is due. init comes first, as
 * it stores the module and the interval. After that a caller asks isDue with the current time and
 * calls run, which notes the start that the next isDue compares with.
 */
#include "PeriodicRule.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "AsciiLower.h"
#include "FrameworkClock.h"
#include "FrameworkLog.h"
#include "MEGResult.h"
#include "MIQRecord.h"

namespace {

// The number that the word starts with; 0 without digits or when it does not fit.
long leadingNumber(std::string_view word) {
  long number = 0;
  for (char c : word) {
    if (c < '0' || c > '9') break;
    if (__builtin_mul_overflow(number, 10L, &number) ||
        __builtin_add_overflow(number, static_cast<long>(c - '0'), &number)) {
      return 0;
    }
  }
  return number;
}

// Only the beginning counts, so "hour" and "hours" both give 3600. The word must already be in
// lower case; 0 means it is no unit.
long unitSeconds(std::string_view word) {
  if (word.starts_with("hour")) return 3600;
  if (word.starts_with("day")) return 86400;
  if (word.starts_with("minute")) return 60;
  if (word.starts_with("second")) return 1;
  return 0;
}

}  // namespace

bool PeriodicRule::parseInterval(const char* text, long& seconds) {
  std::string lowered = asciiLower(text ? text : "");
  std::string_view rest = lowered;
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  constexpr std::string_view kSeparators = " \t\n";
  // For text of nothing but white space find_last_not_of gives npos, npos + 1 wraps to 0, and the
  // whole view is removed.
  rest.remove_suffix(rest.size() - std::min(rest.size(), rest.find_last_not_of(kWhiteSpace) + 1));
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kWhiteSpace)));
  long sum = 0;
  // The number waiting for its unit. "2 hours and 30 minutes" adds 2 * 3600 = 7200, goes back to
  // 1, then adds 30 * 60 = 1800: 9000 in all.
  long pending = 1;
  for (;;) {
    size_t begin = rest.find_first_not_of(kSeparators);
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    std::string_view word = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(word.size());
    long unit = unitSeconds(word);
    if (unit != 0) {
      long added;
      if (__builtin_mul_overflow(pending, unit, &added) ||
          __builtin_add_overflow(sum, added, &sum)) {
        return false;
      }
      pending = 1;
    } else if (word == "and") {
      pending = 1;
    } else {
      pending = leadingNumber(word);
      if (pending == 0) return false;
    }
  }
  // "1 day 90" gives 86400 + 90 = 86490. A leftover 1 may be just the reset value, so it adds
  // nothing.
  if (pending >= 2 && __builtin_add_overflow(sum, pending, &sum)) return false;
  seconds = sum;
  return true;
}

unsigned long PeriodicRule::init(_megregistration* registration,
                                 std::unique_ptr<RequestModule> module) {
  keep(registration, std::move(module));
  // The module is already kept when the condition is refused, and interval_ then stays as it was,
  // since parseInterval writes it only on success.
  if (!parseInterval(registration->condition, interval_)) {
    setOptions(0);
    return MEGResult::BAD_CONDITION;
  }
  return MEGResult::OK;
}

int PeriodicRule::isDue(long now) const {
  long last = lastStart_.load();
  // With a last start at 1000 and an interval of 90, the rule is due from 1090 on.
  return last == 0 || now - last >= interval_;
}

int PeriodicRule::run(_megmeta* meta) {
  TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG,
                  "PeriodicRule:: run() Periodic: %s being run", module().name());
  // Stored before the module runs, so the interval counts from start to start and a run that
  // throws also waits for its next turn.
  lastStart_.store(FrameworkClock::current().now());
  try {
    return module().invokePeriodic(meta);
  } catch (...) {
    LogAndTrace(MIQRecord::TYPE_SEVERE, 0,
                "PeriodicRule:: run() Periodic: %s threw an uncaught unknown exception",
                module().name());
    return 0;
  }
}
