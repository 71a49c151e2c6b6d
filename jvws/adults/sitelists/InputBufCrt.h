// InputBufCrt: the HTML scanner's source over a file, for the desk's readers of saved pages
// and site lists. It reads at most a given number of bytes: what lies beyond is never seen,
// so a huge file costs no more than its first part.
#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>

#include "InputBuf.h"

namespace jv {

class InputBufCrt : public InputBuf {
 public:
  explicit InputBufCrt(int size = 1024, size_t limit = std::numeric_limits<size_t>::max());
  ~InputBufCrt() override;

  // Opens the file for reading; false when it cannot be opened or is no regular file.
  bool open(const char* name) override;
  void close() override;
  bool isOpen() const { return file_ != nullptr; }

 protected:
  // A read error ends the input at once, as the end of the file does.
  int fill(char* buffer) override;

 private:
  std::FILE* file_ = nullptr;
  size_t limit_;
  size_t read_ = 0;
};

}  // namespace jv
