/*
 * Offers one warning to LogWhenWanted twice, under the log's mask and under the trace's, both read
 * beforehand.
 */
#include "TaskLog.h"

#include "FrameworkLog.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

void warnTask(const char* format, const char* arg1, const char* arg2) {
  for (long options : {miqLogOptions.load(), miqTraceOptions.load()}) {
    LogWhenWanted(options, MIQRecord::TYPE_WARNING, MIQRecord::AREA_TASKMGR, format, arg1, arg2);
  }
}
