// TaskWindow: when a scheduled task may run. Either an absolute window (begin or end not 0),
// times in seconds of the run-time library clock, with a repeat interval; or a daily window
// (time begin or time end not 0), in seconds after local midnight, on the weekdays of a mask
// (bit 0 Sunday ... bit 6 Saturday), with a repeat interval.
#pragma once

#include "UpqExport.h"

struct UPQ_EXPORT TaskWindow {
  static constexpr long kNone = -1;

  // The next run after a run that started at `last` (0: never run), `now` telling which day
  // is today; kNone when there is none. Days are counted in local calendar days, so a change
  // to or from daylight-saving time does not shift the time of day of a run.
  long nextRun(long last, long now) const;

  long absoluteBegin = 0;
  long absoluteEnd = 0;
  long absoluteFrequency = 0;
  long dailyBegin = 0;
  long dailyEnd = 0;
  long dailyFrequency = 0;
  // Without a mask the task has no day to run on.
  int hasDays = 0;
  unsigned char days = 0;
};
