#include "RelayBuffer.h"

#include <mutex>
#include <vector>

namespace {

// Blocks kept for reuse beyond this many go back to the allocator.
constexpr size_t kKept = 32;

struct Pool {
  std::mutex mutex;
  std::vector<char*> free;
};

Pool& pool() {
  static Pool* blocks = new Pool;  // Outlives every thread that might still give one back.
  return *blocks;
}

}  // namespace

RelayBuffer::RelayBuffer() {
  Pool& blocks = pool();
  {
    std::lock_guard lock(blocks.mutex);
    if (!blocks.free.empty()) {
      data_ = blocks.free.back();
      blocks.free.pop_back();
      return;
    }
  }
  data_ = new char[kSize + 1];
}

RelayBuffer::~RelayBuffer() {
  Pool& blocks = pool();
  {
    std::lock_guard lock(blocks.mutex);
    if (blocks.free.size() < kKept) {
      blocks.free.push_back(data_);
      return;
    }
  }
  delete[] data_;
}
