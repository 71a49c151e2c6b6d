// Socket: a system socket. Misuse and failed set-up calls raise SocketError; connect, read and
// write return the system's result and keep the error code for errno_code(). One thread at a
// time uses a socket, or one reader and one writer thread.
//
// close() may come from any thread: it shuts the connection down at once, so threads blocked
// on the socket wake, and the descriptor is closed when the last system call in progress on
// it has returned. No call ever reaches a descriptor number the system may have handed out
// again.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstddef>

#include "Filedescr.h"
#include "UpqExport.h"

class Sockaddr;

class UPQ_EXPORT Socket : public Filedescr {
 public:
  // Not open.
  Socket();
  // Opens a socket.
  Socket(int domain, int type, int protocol);
  // Adopts an open descriptor.
  Socket(int domain, int type, int protocol, int fd);
  // Closes an open socket.
  ~Socket() override;

  // The descriptor is close-on-exec. SocketError when already open or when the system refuses.
  void open(int domain, int type, int protocol);
  // SocketError when not open.
  void close() override;
  // Not once close() has begun.
  int isOpen() const override;

  void bind(const Sockaddr& address);
  void listen(int backlog);
  // 0, or -1 with the error code kept.
  int connect(const Sockaddr& to);
  // SocketError when the system reports a longer address than `address` holds.
  void getsockname(Sockaddr& address);

  // One receive: the byte count, 0 when the peer has closed, -1 on an error (code kept).
  int read(void* buf, unsigned n);
  // One send (never raising SIGPIPE): the byte count or -1 on an error (code kept).
  int write(const void* buf, unsigned n);
  // Sends all n bytes with as many sends as it takes; the count sent, less than n when a send
  // failed.
  size_t writeAll(const void* buf, size_t n);

  // The system's error code of the last failed call, 0 until one fails.
  int errno_code() const { return error_.load(); }
  const char* strerror() const;
  // "Encountered failure described by errno=<code>", valid until the thread's next call.
  static const char* strerror(int code);
  void perror(const char* ignored) const;

 protected:
  // Holds the descriptor for one system call; SocketError "Call to <call>() when socket not yet
  // open." when the socket is not open.
  class InUse {
   public:
    InUse(Socket& socket, const char* call);
    ~InUse();
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

    int fd() const { return fd_; }

   private:
    Socket& socket_;
    int fd_;
  };

  // Keeps the calling thread's errno as the last error code.
  void keepError();
  // Fills the address with getsockname() or getpeername(), raising as getsockname() does.
  using AddressCall = int (*)(int, sockaddr*, socklen_t*);
  void queryAddress(AddressCall call, const char* name, Sockaddr& address);

  int domain_ = 0;
  int type_ = 0;
  int protocol_ = 0;

 private:
  [[noreturn]] static void raiseNotOpen(const char* call);
  // Ends one use; the last use after close() has begun closes the descriptor.
  void leave();

  std::atomic<int> error_{0};
  // System calls in progress, and close() while it shuts down.
  std::atomic<int> users_{0};
  std::atomic<bool> closing_{false};
};
