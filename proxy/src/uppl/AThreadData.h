// AThreadData: base of a per-thread object made by an AThreadTypeBase.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT AThreadData {
 public:
  virtual ~AThreadData() = default;
};
