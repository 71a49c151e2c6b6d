// The end of a wait that was given a time-out, so loops that wake early (signals, spurious
// wake-ups, several steps) keep to the caller's limit.
#pragma once

#include <time.h>

#include <chrono>
#include <optional>

namespace jv {

// A time-out that never runs out.
inline constexpr std::chrono::milliseconds kWaitForever{-1};

class Deadline {
 public:
  // A negative time-out (kWaitForever) never runs out.
  explicit Deadline(std::chrono::milliseconds timeout);

  // Time left, for calls that take a relative time-out: none when waiting forever, zero
  // once past.
  std::optional<timespec> remaining() const;
  // Time left for poll(): -1 when waiting forever, else milliseconds rounded up.
  int pollTimeout() const;

 private:
  std::optional<std::chrono::steady_clock::time_point> end_;
};

}  // namespace jv
