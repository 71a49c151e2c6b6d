#include "InputBufCrt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace jv {

InputBufCrt::InputBufCrt(int size, size_t limit) : InputBuf(size), limit_(limit) {}

InputBufCrt::~InputBufCrt() {
  close();
}

bool InputBufCrt::open(const char* name) {
  close();
  // Not blocking on open: a named pipe given as the file must not hang the desk. A folder or
  // a device would read as nothing or never end: only a regular file is read.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    ::close(fd);
    return false;
  }
  read_ = 0;
  reset();
  return true;
}

void InputBufCrt::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int InputBufCrt::fill(char* buffer) {
  if (file_ == nullptr || read_ >= limit_) return 0;
  const size_t wanted = std::min(static_cast<size_t>(fillLength()), limit_ - read_);
  const size_t count = std::fread(buffer, 1, wanted, file_);
  read_ += count;
  return static_cast<int>(count);
}

}  // namespace jv
