// An OutputBuf that gathers everything in a string.
#pragma once

#include <string>
#include <string_view>

#include "OutputBuf.h"

class StringOutputBuf : public OutputBuf {
 public:
  void putString(std::string_view text) override { text_ += text; }
  void putChar(char c) override { text_ += c; }
  // Text is gathered at once, so a flush only adds to the count.
  void flush() override { ++flushes_; }

  void reserve(size_t size) { text_.reserve(size); }
  // Refers to the growing string itself: copy it to keep the text before more output arrives.
  const std::string& text() const { return text_; }
  int flushes() const { return flushes_; }

 private:
  std::string text_;
  int flushes_ = 0;
};
