// IdCounter: hands out the ids 1, 2, 3 ... under a lock of its own. Once the largest value has
// been handed out, every further id is 0, which no object may keep.
#pragma once

#include "AMutex.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT IdCounter {
 public:
  // The first id handed out is last + 1.
  explicit IdCounter(unsigned long last = 0) : last_(last) {}
  IdCounter(const IdCounter&) = delete;
  IdCounter& operator=(const IdCounter&) = delete;

  unsigned long next();

 private:
  AMutex lock_;
  unsigned long last_;
};
