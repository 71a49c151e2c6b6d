// What the children's browser may learn of the web time, published by the user-interface
// thread and read on the IPC channel's thread: whether a desk is shown, whether its child's
// web time is limited, the seconds left when the state was published and, while a browsing
// period runs, when it started on the monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace jv {

class WebTimeBoard {
 public:
  using Clock = std::chrono::steady_clock;
  // The answer for a child whose web time is not limited.
  static constexpr uint32_t kUnlimited = 0xFFFFFFFFu;

  struct State {
    bool desk = false;
    bool limited = false;
    int secondsLeft = 0;  // at the start of the period, or now without one
    bool browsing = false;
    Clock::time_point periodStart;
  };

  void Publish(const State& state);
  State Read() const;
  // 0 with no desk, kUnlimited for a child without a limit, else the seconds left less those
  // of the running period, never below 0.
  uint32_t SecondsLeft(Clock::time_point now) const;

 private:
  mutable std::mutex mutex_;
  State state_;
};

}  // namespace jv
