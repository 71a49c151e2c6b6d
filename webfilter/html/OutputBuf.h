// OutputBuf: the character sink of the HTML filter.
#pragma once

#include <string_view>

class OutputBuf {
 public:
  virtual ~OutputBuf() = default;

  // Writes the text; by default one character at a time through putChar.
  virtual void putString(std::string_view text);
  virtual void putChar(char c) = 0;
  // Passes on what is held.
  virtual void flush() = 0;
};
