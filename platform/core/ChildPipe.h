// A close-on-exec pipe between a process and the children it forks, with fixed-size records.
//
// Records of at most PIPE_BUF bytes are written in one piece, so several writers never mix
// them. writeRecord() is async-signal-safe: forked children of threaded programs use it.
#pragma once

#include <cstddef>

#include "ScopedFd.h"

namespace jv {

class ChildPipe {
 public:
  ChildPipe();  // valid() tells whether the pipe could be made (errno kept)

  bool valid() const { return static_cast<bool>(read_); }
  int readFd() const { return read_.get(); }
  int writeFd() const { return write_.get(); }
  void closeRead() { read_.reset(); }
  void closeWrite() { write_.reset(); }

  // Writes one record whole; false when the reader is gone.
  static bool writeRecord(int fd, const void* record, size_t size) noexcept;
  // Reads one record whole; false at the end of the pipe.
  static bool readRecord(int fd, void* record, size_t size);

 private:
  ScopedFd read_;
  ScopedFd write_;
};

}  // namespace jv
