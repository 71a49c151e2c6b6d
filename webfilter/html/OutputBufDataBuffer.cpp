/*
 * Gathers bytes in one fixed block and hands it to the attached writer the moment it fills, so
 * between calls there is room for at least one more byte. attach comes first, since a block that
 * fills without a writer is discarded. flush sends the partial block and marks the output closed,
 * which keeps the destructor from flushing again.
 */
#include "OutputBufDataBuffer.h"

#include <algorithm>
#include <cstring>

#include "_DataBufferWrite.h"

OutputBufDataBuffer::OutputBufDataBuffer(int blockSize)
    : blockSize_(blockSize > 0 ? blockSize : 1), block_(new char[blockSize_]) {}

OutputBufDataBuffer::~OutputBufDataBuffer() {
  if (open_) flush();
}

void OutputBufDataBuffer::attach(_DataBufferWrite& writer) {
  writer_ = &writer;
  filled_ = 0;
  open_ = true;
}

void OutputBufDataBuffer::putString(std::string_view text) {
  while (!text.empty()) {
    size_t count = std::min(text.size(), static_cast<size_t>(blockSize_ - filled_));
    std::memcpy(block_.get() + filled_, text.data(), count);
    filled_ += static_cast<int>(count);
    text.remove_prefix(count);
    if (filled_ == blockSize_) writeBlock();
  }
}

void OutputBufDataBuffer::putChar(char c) {
  block_[filled_++] = c;
  if (filled_ == blockSize_) writeBlock();
}

void OutputBufDataBuffer::flush() {
  writeBlock();
  open_ = false;
}

void OutputBufDataBuffer::writeBlock() {
  if (filled_ > 0 && writer_) {
    // An empty block neither runs the hook nor reaches the writer.
    if (beforeWrite_) beforeWrite_();
    writer_->write(block_.get(), filled_);
  }
  filled_ = 0;
}
