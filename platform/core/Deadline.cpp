/*
 * Fixes the end on the steady clock once and derives the time left from it at each call, so
 * changes to the wall clock do not shift it. An empty end_ means waiting forever.
 */
#include "Deadline.h"

#include <algorithm>
#include <climits>

namespace jv {

using std::chrono::ceil;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

Deadline::Deadline(milliseconds timeout) {
  if (timeout >= milliseconds::zero()) end_ = steady_clock::now() + timeout;
}

std::optional<timespec> Deadline::remaining() const {
  if (!end_) return std::nullopt;
  nanoseconds left = std::max(nanoseconds::zero(), *end_ - steady_clock::now());
  return timespec{static_cast<time_t>(left.count() / 1000000000),
                  static_cast<long>(left.count() % 1000000000)};
}

int Deadline::pollTimeout() const {
  if (!end_) return -1;
  // Rounded down, 0.4 ms would become 0 and a waiting loop would spin until the end.
  auto left = ceil<milliseconds>(std::max(nanoseconds::zero(), *end_ - steady_clock::now()));
  return static_cast<int>(std::min<milliseconds::rep>(left.count(), INT_MAX));
}

}  // namespace jv
