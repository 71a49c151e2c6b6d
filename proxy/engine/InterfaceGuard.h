// The boundary of the plain function interface. Plug-ins are plain code that an exception
// must never unwind, so every exported function runs its work through `guarded`: the status
// record (when there is one) is set to MIQEXCEPTION_NONE first, and an exception that the work
// raises ends here; it is logged and the function returns its failure value.
#pragma once

#include "MIQHandles.h"

// Logs that `function` stopped an exception.
void reportStoppedException(const char* function);

inline void clearStatus(_miqexception* status) {
  if (status) status->status = 0;
}

template <typename Result, typename Work>
Result guarded(_miqexception* status, const char* function, Result failure, Work work) {
  clearStatus(status);
  try {
    return work();
  } catch (...) {
    reportStoppedException(function);
    return failure;
  }
}

template <typename Work>
void guarded(_miqexception* status, const char* function, Work work) {
  clearStatus(status);
  try {
    work();
  } catch (...) {
    reportStoppedException(function);
  }
}
