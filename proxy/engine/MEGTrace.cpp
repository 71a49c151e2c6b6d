/*
 * Builds a message record from a format and its texts and hands it to the message manager, once
 * for each destination whose mask wants the type.
 */
#include "MEGTrace.h"

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

namespace {

void add(long options, long type, long area, const char* format, const char* arg1, const char* arg2,
         const char* arg3, const char* arg4, const char* arg5) {
  // One shared bit is enough: options 6 with type 4 adds a record, with type 1 none is even built.
  if (options & type) {
    MessageManagerAdd(MIQRecord(format, arg1, arg2, arg3, arg4, arg5).setType(options, type, area));
  }
}

}  // namespace

void MEGTrace(const char* format, const char* arg1, const char* arg2, const char* arg3,
              const char* arg4, const char* arg5) {
  add(miqTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG, format, arg1, arg2, arg3, arg4,
      arg5);
}

void EngineRecord(long type, long area, bool alsoLog, const char* format, const char* arg1,
                  const char* arg2, const char* arg3, const char* arg4, const char* arg5) {
  // Separate masks: one call may add two records, one or none.
  if (alsoLog) add(miqLogOptions, type, area, format, arg1, arg2, arg3, arg4, arg5);
  add(miqTraceOptions, type, area, format, arg1, arg2, arg3, arg4, arg5);
}
