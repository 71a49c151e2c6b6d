/*
 * Gives a walk 64 steps, then asks the file once for the real limit.
 */
#include "ChainSteps.h"

#include "RecordFile.h"

namespace sitedb {

bool ChainSteps::another() {
  if (++steps_ <= limit_) return true;
  if (sized_) return false;
  sized_ = true;
  limit_ = records_.capacity();
  return steps_ <= limit_;
}

}  // namespace sitedb
