/*
 * Passes socket layer messages to the message manager, testing the mask before the record is built
 * so that unwanted messages cost no formatting.
 */
#include "NetLog.h"

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

namespace {

void logWhenWanted(long options, long type, const char* format, const char* arg) {
  if (options & type) MessageManagerAdd(MIQRecord(format, arg).setType(options, type, 0));
}

}  // namespace

void NetLogError(const char* format, const char* arg) {
  // Each mask is tested by itself, so one error can yield two records.
  logWhenWanted(miqLogOptions, MIQRecord::TYPE_ERROR, format, arg);
  logWhenWanted(miqTraceOptions, MIQRecord::TYPE_ERROR, format, arg);
}

void NetTrace(long type, const char* format, const char* arg) {
  logWhenWanted(miqTraceOptions, type, format, arg);
}
