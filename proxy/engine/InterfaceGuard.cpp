/*
 * Logs just the function's name, because guarded catches with catch (...) and has no exception
 * object to describe.
 */
#include "InterfaceGuard.h"

#include "FrameworkLog.h"
#include "MIQRecord.h"

void reportStoppedException(const char* function) {
  LogAndTrace(MIQRecord::TYPE_ERROR, MIQRecord::AREA_MEG,
              "%s() stopped an exception on its way back to a plug-in", function);
}
