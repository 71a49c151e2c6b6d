/*
 * Feeds the filter from an attached reader it does not own; until attach, and after close, fill
 * reports the end of input.
 */
#include "InputBufDataBuffer.h"

#include "DataBufferStatus.h"
#include "_DataBufferRead.h"

InputBufDataBuffer::InputBufDataBuffer() : InputBuf(kSize) {}

InputBufDataBuffer::~InputBufDataBuffer() {
  close();
}

bool InputBufDataBuffer::open(const char*) {
  return false;
}

void InputBufDataBuffer::close() {
  open_ = false;
}

bool InputBufDataBuffer::attach(_DataBufferRead& reader) {
  reader_ = &reader;
  open_ = true;
  // Drops bytes and any end left from an earlier reader, which would otherwise stick.
  reset();
  return true;
}

int InputBufDataBuffer::fill(char* buffer) {
  if (!open_) return 0;
  for (;;) {
    int got = 0;
    if (reader_->readData(buffer, fillLength(), got, 0) != DataBufferStatus::OK) return 0;
    if (got > 0) return got;
  }
}
