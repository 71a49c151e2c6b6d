// Thread priorities of the framework's threads.
//
// An unprivileged process cannot raise a thread above normal on Linux, so the priority is a
// logical value kept per thread: SysSetPriority records it and SysQueryPriority returns it,
// with no effect on the scheduler.
#pragma once

#include "UpqExport.h"

// The priority levels, numbered as the framework's callers know them.
enum SysPriorityLevel {
  SYS_PRIORITY_IDLE = -15,
  SYS_PRIORITY_LOWEST = -2,
  SYS_PRIORITY_BELOW_NORMAL = -1,
  SYS_PRIORITY_NORMAL = 0,
  SYS_PRIORITY_ABOVE_NORMAL = 1,
  SYS_PRIORITY_HIGHEST = 2,
  SYS_PRIORITY_TIME_CRITICAL = 15,
};

// The kinds of framework threads that SysChangeThreadPriority knows.
enum SysThreadType {
  SYS_THREAD_KIND_0 = 0,  // above normal
  SYS_THREAD_KIND_1 = 1,  // below normal (monitors)
  SYS_THREAD_KIND_2 = 2,  // highest
  SYS_THREAD_KIND_3 = 3,  // above normal
  SYS_THREAD_KIND_4 = 4,  // below normal
};

// Sets the calling thread's priority to one of the levels: 1, or -1 (traced as a warning)
// for any other value.
UPQ_EXPORT int SysSetPriority(int priority);
// The calling thread's priority; SYS_PRIORITY_NORMAL until set.
UPQ_EXPORT int SysQueryPriority();
// Sets the priority of the calling thread's kind: 1, or -1 for an unknown kind.
UPQ_EXPORT int SysChangeThreadPriority(SysThreadType kind);
