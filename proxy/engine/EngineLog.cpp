/*
 * Filters records by type before they reach the message queue. Log and trace share one path and
 * differ only in the global mask they pass, so one event may be queued twice, once or not at all.
 */
#include "EngineLog.h"

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

void EngineLog(long options, long type, long area, const char* format, const char* arg1,
               const char* arg2) {
  // Any shared bit is enough: options 5 with type 4 gives 4 and queues, while type 2 gives 0 and
  // no record is built.
  if (options & type) MessageManagerAdd(MIQRecord(format, arg1, arg2).setType(options, type, area));
}

void EngineLogAndTrace(long type, long area, const char* format, const char* arg1,
                       const char* arg2) {
  EngineLog(miqLogOptions, type, area, format, arg1, arg2);
  EngineTrace(type, area, format, arg1, arg2);
}

void EngineTrace(long type, long area, const char* format, const char* arg1, const char* arg2) {
  EngineLog(miqTraceOptions, type, area, format, arg1, arg2);
}
