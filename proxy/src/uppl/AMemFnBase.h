// AMemFnBase: a bound call that a thread runs, typically an object and one of its members.
// AThread keeps its own clone, so the caller's object may go away once start() returns.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT AMemFnBase {
 public:
  virtual ~AMemFnBase() = default;
  // The thread's work; the result is its exit code.
  virtual long call(void* argument) = 0;
  virtual AMemFnBase* clone() const = 0;
};
