// The exported functions are called from C: no exception may cross that boundary. One that
// would (memory ran out) gives the function's failure result instead.
#pragma once

namespace sitedb {

template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace sitedb
