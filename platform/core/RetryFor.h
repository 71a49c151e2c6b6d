// Tries something again for a while: for a place (a name, a lock) that the previous run of a
// program may still hold for a moment while its last threads end after it was killed.
#pragma once

#include <chrono>
#include <thread>

namespace jv {

// Calls `attempt` until its result counts as true or `limit` has passed, resting `step` in
// between; the last result.
template <typename Attempt>
auto retryFor(std::chrono::milliseconds limit, std::chrono::milliseconds step, Attempt attempt) {
  const auto end = std::chrono::steady_clock::now() + limit;
  auto result = attempt();
  while (!result && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(step);
    result = attempt();
  }
  return result;
}

}  // namespace jv
