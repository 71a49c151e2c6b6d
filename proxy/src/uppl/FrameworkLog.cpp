/*
 * Offers a message to the log and to the trace separately: both ways end in LogWhenWanted(), one
 * with the log's mask and one with the trace's, so an error may reach both, one or neither.
 */
#include "FrameworkLog.h"

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

void LogWhenWanted(long options, long type, long area, const char* format, const char* arg1,
                   const char* arg2) {
  // One shared bit is enough: options 6 and type 2 give 2, so the record is queued.
  if (options & type) MessageManagerAdd(MIQRecord(format, arg1, arg2).setType(options, type, area));
}

void LogAndTrace(long type, long area, const char* format, const char* arg1, const char* arg2) {
  LogWhenWanted(miqLogOptions, type, area, format, arg1, arg2);
  TraceWhenWanted(type, area, format, arg1, arg2);
}

void TraceWhenWanted(long type, long area, const char* format, const char* arg1, const char* arg2) {
  LogWhenWanted(miqTraceOptions, type, area, format, arg1, arg2);
}

void LogError(const char* format, const char* arg) {
  LogAndTrace(MIQRecord::TYPE_ERROR, 0, format, arg);
}
