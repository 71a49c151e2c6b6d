/*
 * Keeps one logical priority per thread: SysChangeThreadPriority maps a thread kind to a level and
 * passes it to SysSetPriority, which checks it before SysQueryPriority can return it.
 */
#include "SysPriority.h"

#include <string>

#include "FrameworkLog.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

namespace {

// The system's "invalid parameter" error number, reported for an unknown level.
constexpr int kInvalidParameter = 87;

thread_local int priority = SYS_PRIORITY_NORMAL;

// The levels have gaps, so a range check would not do: 2 and 15 are levels, 3 to 14 are not.
bool isLevel(int value) {
  switch (value) {
    case SYS_PRIORITY_IDLE:
    case SYS_PRIORITY_LOWEST:
    case SYS_PRIORITY_BELOW_NORMAL:
    case SYS_PRIORITY_NORMAL:
    case SYS_PRIORITY_ABOVE_NORMAL:
    case SYS_PRIORITY_HIGHEST:
    case SYS_PRIORITY_TIME_CRITICAL:
      return true;
    default:
      return false;
  }
}

}  // namespace

int SysSetPriority(int level) {
  if (!isLevel(level)) {
    // A refused level leaves the earlier priority in place.
    LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_WARNING, 0, "Set Thread Priority rc = %s",
                  std::to_string(kInvalidParameter).c_str());
    return -1;
  }
  priority = level;
  return 1;
}

int SysQueryPriority() {
  return priority;
}

int SysChangeThreadPriority(SysThreadType kind) {
  switch (kind) {
    case SYS_THREAD_KIND_0:
    case SYS_THREAD_KIND_3:
      return SysSetPriority(SYS_PRIORITY_ABOVE_NORMAL);
    case SYS_THREAD_KIND_1:
    case SYS_THREAD_KIND_4:
      return SysSetPriority(SYS_PRIORITY_BELOW_NORMAL);
    case SYS_THREAD_KIND_2:
      return SysSetPriority(SYS_PRIORITY_HIGHEST);
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_WARNING, 0, "Unknown thread type");
  return -1;
}
