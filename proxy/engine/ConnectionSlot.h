// ConnectionSlot: one open client connection in the engine's count, from its accept until the
// request on it has been processed (or the connection closed before a request). It follows
// the connection when moved.
#pragma once

#include <atomic>
#include <utility>

class ConnectionSlot {
 public:
  ConnectionSlot() = default;
  explicit ConnectionSlot(std::atomic<int>& open) : open_(&open) { ++*open_; }
  ConnectionSlot(ConnectionSlot&& other) noexcept : open_(std::exchange(other.open_, nullptr)) {}
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept {
    release();
    open_ = std::exchange(other.open_, nullptr);
    return *this;
  }
  ~ConnectionSlot() { release(); }

  void release() {
    if (open_) --*open_;
    open_ = nullptr;
  }

 private:
  std::atomic<int>* open_ = nullptr;
};
