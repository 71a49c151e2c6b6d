/*
 * Counts up from last_ while holding the lock.
 */
#include "IdCounter.h"

#include <limits>
#include <mutex>

unsigned long IdCounter::next() {
  std::lock_guard<AMutex> guard(lock_);
  // Testing before the increment keeps last_ from wrapping round and repeating ids.
  if (last_ == std::numeric_limits<unsigned long>::max()) return 0;
  return ++last_;
}
