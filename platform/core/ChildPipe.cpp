/*
 * Makes the pipe and moves whole records through it, retrying calls that a signal interrupts.
 */
#include "ChildPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace jv {

ChildPipe::ChildPipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) == 0) {
    read_.reset(fds[0]);
    write_.reset(fds[1]);
  }
}

bool ChildPipe::writeRecord(int fd, const void* record, size_t size) noexcept {
  ssize_t written;
  do {
    written = ::write(fd, record, size);
  } while (written < 0 && errno == EINTR);
  // A short write counts as failure and the rest is not sent.
  return written == static_cast<ssize_t>(size);
}

bool ChildPipe::readRecord(int fd, void* record, size_t size) {
  auto* bytes = static_cast<char*>(record);
  size_t got = 0;
  // A read may return part of a record, so the loop gathers the rest.
  while (got < size) {
    ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace jv
