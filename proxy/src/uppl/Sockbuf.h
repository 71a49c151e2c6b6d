// Sockbuf: the stream buffer of a stream socket's iostream. The get and put areas hold 1024
// bytes each and are made on first use.
#pragma once

#include <memory>
#include <streambuf>

#include "UpqExport.h"

class Socket;

class UPQ_EXPORT Sockbuf : public std::streambuf {
 public:
  explicit Sockbuf(Socket& socket);
  ~Sockbuf() override;

 protected:
  // Sends the pending output: 0, or -1 when a send fails (the unsent bytes stay pending).
  int sync() override;
  // Sends the full put area to make room; end-of-file when that send fails.
  int_type overflow(int_type ch) override;
  // One receive into the get area; end-of-file when the peer closed or the receive failed.
  int_type underflow() override;

 private:
  static constexpr int kAreaSize = 1024;

  // A new area; UpqMemoryException when memory is exhausted.
  static std::unique_ptr<char[]> newArea();

  Socket& socket_;
  std::unique_ptr<char[]> getArea_;
  std::unique_ptr<char[]> putArea_;
};
