#include "TaskWindow.h"

#include <ctime>

#include "TaskLog.h"

namespace {

tm localTime(long t) {
  time_t time = static_cast<time_t>(t);
  tm local{};
  localtime_r(&time, &local);
  return local;
}

// The local time `seconds` after midnight of the day `days` after the day of t.
long atDaySecond(long t, int days, long seconds) {
  tm local = localTime(t);
  local.tm_mday += days;
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = static_cast<int>(seconds);
  local.tm_isdst = -1;
  return static_cast<long>(mktime(&local));
}

}  // namespace

long TaskWindow::nextRun(long last, long now) const {
  if (absoluteBegin || absoluteEnd) {
    if (last > absoluteEnd) return kNone;
    if (last < absoluteBegin) return absoluteBegin;
    long next = last + absoluteFrequency;
    return next > absoluteEnd ? kNone : next;
  }
  if (!dailyBegin && !dailyEnd) return kNone;
  // Never run: today, even when the window's start has passed (the task is then due).
  if (last == 0) return atDaySecond(now, 0, dailyBegin);
  tm lastRun = localTime(last);
  unsigned mask = hasDays ? days : 0;
  long secondOfDay = lastRun.tm_hour * 3600L + lastRun.tm_min * 60L + lastRun.tm_sec;
  if ((mask >> lastRun.tm_wday & 1) && secondOfDay + dailyFrequency <= dailyEnd) {
    return last + dailyFrequency;
  }
  // The next day of the mask after the day of the last run, that weekday a week on last.
  for (int count = 1; count <= 7; ++count) {
    if (mask >> ((lastRun.tm_wday + count) % 7) & 1) return atDaySecond(last, count, dailyBegin);
  }
  warnTask("SingleTask::calculateNextRun() Can't find a day to run on!!");
  return kNone;
}
