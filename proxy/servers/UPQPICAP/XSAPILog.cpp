/*
 * Turns a format and up to three arguments into a record and hands it to the message manager. The
 * entry points share one gate: the mask must have a bit in common with the record's type, or no
 * record is built. Log and trace are gated apart, so one error may be added twice, once or not at
 * all.
 */
#include "XSAPILog.h"

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

namespace {

void add(long options, long type, long area, const char* format, const char* arg1, const char* arg2,
         const char* arg3) {
  if (options & type) {
    MessageManagerAdd(MIQRecord(format, arg1, arg2, arg3).setType(options, type, area));
  }
}

}  // namespace

void XSAPILogError(const char* format, const char* arg1, const char* arg2, const char* arg3) {
  add(miqLogOptions, MIQRecord::TYPE_ERROR, 0, format, arg1, arg2, arg3);
  add(miqTraceOptions, MIQRecord::TYPE_ERROR, 0, format, arg1, arg2, arg3);
}

void XSAPITrace(const char* format, const char* arg1, const char* arg2) {
  add(miqTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_PROXY, format, arg1, arg2, nullptr);
}

void XSAPILogGeneral(const char* message) {
  add(miqLogOptions, MIQRecord::TYPE_GENERAL, 0, message, nullptr, nullptr, nullptr);
  add(miqTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_PROXY, message, nullptr, nullptr,
      nullptr);
}
