/*
 * Passes a locked snapshot between threads and works out the remaining time on request.
 */
#include "WebTimeBoard.h"

#include <algorithm>

namespace jv {

void WebTimeBoard::Publish(const State& state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

WebTimeBoard::State WebTimeBoard::Read() const {
  std::lock_guard lock(mutex_);
  return state_;
}

uint32_t WebTimeBoard::SecondsLeft(Clock::time_point now) const {
  const State state = Read();
  if (!state.desk) return 0;
  if (!state.limited) return kUnlimited;
  int64_t left = state.secondsLeft;
  if (state.browsing) {
    // With 600 seconds left and a period begun 45 seconds ago, the answer is 555.
    left -= std::chrono::duration_cast<std::chrono::seconds>(now - state.periodStart).count();
  }
  return uint32_t(std::max<int64_t>(left, 0));
}

}  // namespace jv
