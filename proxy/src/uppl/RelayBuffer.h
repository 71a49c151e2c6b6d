// RelayBuffer: a block of kSize bytes for relaying data between sockets and buffers, taken
// from a process-wide pool and given back when the holder ends, so busy relays reuse the same
// few blocks instead of asking the allocator for 64 KiB per request.
#pragma once

#include <cstddef>

#include "UpqExport.h"

class UPQ_EXPORT RelayBuffer {
 public:
  static constexpr int kSize = 64 * 1024;

  RelayBuffer();
  ~RelayBuffer();
  RelayBuffer(const RelayBuffer&) = delete;
  RelayBuffer& operator=(const RelayBuffer&) = delete;

  char* get() const { return data_; }

 private:
  char* data_;
};
