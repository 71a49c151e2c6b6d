// _BufferPointer: a position in a data buffer: the block, counted from the first block ever
// written, and the offset in it (0 to 4095).
#pragma once

#include <cstdint>

struct _BufferPointer {
  int block = 0;
  int offset = 0;

  int64_t byteCount() const { return int64_t{block} * 4096 + offset; }
  bool operator==(const _BufferPointer&) const = default;
};
