/*
 * Hands the text out in pieces of at most the fill length; once it is used up, fills return 0.
 */
#include "StringInputBuf.h"

#include <algorithm>
#include <cstring>

StringInputBuf::StringInputBuf(std::string_view text, int fillSize)
    : InputBuf(fillSize), text_(text) {}

int StringInputBuf::fill(char* buffer) {
  size_t count = std::min<size_t>(fillLength(), text_.size() - at_);
  std::memcpy(buffer, text_.data() + at_, count);
  at_ += count;
  return static_cast<int>(count);
}
