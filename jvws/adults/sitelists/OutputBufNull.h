// OutputBufNull: a sink that discards everything, for scans that only look at the tags.
#pragma once

#include <string_view>

#include "OutputBuf.h"

namespace jv {

class OutputBufNull : public OutputBuf {
 public:
  void putString(std::string_view) override {}
  void putChar(char) override {}
  void flush() override {}
};

}  // namespace jv
