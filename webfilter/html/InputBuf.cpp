/*
 * Refills one owned buffer when getChar runs out, and remembers the end of input until reset.
 */
#include "InputBuf.h"

InputBuf::InputBuf(int size) : size_(size > 0 ? size : 1), buffer_(new char[size_]) {}

InputBuf::~InputBuf() = default;

void InputBuf::reset() {
  next_ = end_ = nullptr;
  ended_ = false;
}

int InputBuf::refill() {
  if (ended_) return kEndOfInput;
  if (beforeFill_) beforeFill_();
  int count = fill(buffer_.get());
  // A negative count ends the input just as zero does.
  if (count <= 0) {
    ended_ = true;
    return kEndOfInput;
  }
  next_ = buffer_.get();
  end_ = next_ + count;
  return static_cast<unsigned char>(*next_++);
}
