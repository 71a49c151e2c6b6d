// An InputBuf over text in memory (which must outlive it), delivered in fills of a chosen size.
#pragma once

#include <string_view>

#include "InputBuf.h"

class StringInputBuf : public InputBuf {
 public:
  explicit StringInputBuf(std::string_view text, int fillSize = 1024);

  bool open(const char*) override { return true; }
  void close() override {}

 protected:
  int fill(char* buffer) override;

 private:
  std::string_view text_;
  size_t at_ = 0;
};
