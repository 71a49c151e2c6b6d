// TMMemberFunctionBase: a unit of pool work as an object; the pool owns and deletes it.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT TMMemberFunctionBase {
 public:
  virtual ~TMMemberFunctionBase() = default;
  virtual long run() = 0;
};
