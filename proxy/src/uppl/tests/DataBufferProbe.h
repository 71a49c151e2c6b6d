// Looks into a data buffer's block bookkeeping, for tests of block counting and reuse.
#pragma once

#include "_DataBuffer.h"
#include "_DataBufferRead.h"

class DataBufferProbe {
 public:
  explicit DataBufferProbe(_DataBufferRead& reader) : buffer_(*reader.buffer_) {}

  static const _BufferPointer& positionOf(const _DataBufferRead& reader) {
    return reader.position_;
  }

  struct Shape {
    int firstReusable, firstLive, writeBlock, writeOffset, blocks;
  };
  Shape shape() {
    buffer_.dataLock_.lock();
    Shape s{buffer_.firstReusable_, buffer_.firstLive_, buffer_.writeBlock_, buffer_.writeOffset_,
            static_cast<int>(buffer_.blocks_.size())};
    buffer_.dataLock_.unlock();
    return s;
  }
  // The number of open readers counted in that block.
  int readersIn(int block) {
    buffer_.dataLock_.lock();
    int readers = buffer_.block(block)->readers;
    buffer_.dataLock_.unlock();
    return readers;
  }

 private:
  _DataBuffer& buffer_;
};
