// Filedescr: an open or closed file descriptor. The descriptor is taken away atomically when it
// is closed, so it is closed exactly once and a number the system has since handed out again
// is never touched.
#pragma once

#include <atomic>

#include "UpqExport.h"

class UPQ_EXPORT Filedescr {
 public:
  // Not open.
  Filedescr();
  // Open on fd.
  explicit Filedescr(int fd);
  // Closes an open descriptor.
  virtual ~Filedescr();
  Filedescr(const Filedescr&) = delete;
  Filedescr& operator=(const Filedescr&) = delete;

  // Closes the descriptor when it is open.
  virtual void close();
  // The descriptor, -1 when closed.
  int descriptor() const { return fd_.load(); }
  virtual int isOpen() const { return descriptor() >= 0; }

 protected:
  // Takes the descriptor away and hands it to the caller (who closes it); -1 when not open.
  int release() { return fd_.exchange(-1); }
  void adopt(int fd) { fd_.store(fd); }

 private:
  std::atomic<int> fd_;
};
