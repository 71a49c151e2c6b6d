// Helpers for tests that must know another thread has reached a blocking wait.
#pragma once

#include <cstdint>
#include <functional>

// Returns once the thread with that system id is asleep (blocked on a lock or a condition).
void waitUntilBlocked(uint32_t threadId);

// Returns once `condition` holds, polling briefly.
void waitUntil(const std::function<bool()>& condition);
