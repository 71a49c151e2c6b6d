// Handles given to callers of the exported functions: 32-bit ids, never 0 or -1, looked up
// in a table, so a stale or made-up handle is refused instead of being dereferenced. The
// table shares ownership of each object, so closing a handle while another thread still
// works through it frees the object only when that work ends.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sitedb {

// The next id of the process, shared by every table so handles of different kinds never
// coincide; skips 0 and 0xFFFFFFFF.
uint32_t nextHandleId();

template <typename T>
class HandleTable {
 public:
  uint32_t add(std::shared_ptr<T> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t id = nextHandleId();
    while (objects_.count(id) != 0) id = nextHandleId();
    objects_.emplace(id, std::move(object));
    return id;
  }

  std::shared_ptr<T> find(uint32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }

  // Puts `fresh` in the place of `stale` (files opened again); the object the handle names
  // afterwards, null once it was closed.
  std::shared_ptr<T> replace(uint32_t id, const std::shared_ptr<T>& stale,
                             std::shared_ptr<T> fresh) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) return nullptr;
    // Another thread may have opened them again first: its object stays.
    if (it->second == stale) it->second = std::move(fresh);
    return it->second;
  }

  std::shared_ptr<T> remove(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, std::shared_ptr<T>> objects_;
};

}  // namespace sitedb
