// Unix sockets served under a name: <run>/<folder>/<name>.
//
// A server holds an flock on <name>.lock beside its socket for its whole life, so a socket
// file that a dead server left is replaced, and a live server's is never taken over. Clients
// that find no live server (no file, or nobody bound to it) see the name as absent.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "ScopedFd.h"

namespace jv {

class RunSocket {
 public:
  // Binds a socket of `type` (SOCK_DGRAM, SOCK_SEQPACKET...) to the name, listening unless it
  // is a datagram socket; non-blocking, close-on-exec, with the senders' credentials passed
  // (SO_PASSCRED) so datagrams carry them. Null when a live server holds the
  // name. Throws std::system_error when the system refuses, std::invalid_argument for a bad
  // name.
  static std::unique_ptr<RunSocket> serve(std::string_view folder, std::string_view name, int type);
  // A non-blocking socket of `type` connected to the name's server; empty when none lives.
  static ScopedFd connect(std::string_view folder, std::string_view name, int type);
  // Whether the process at the other end of a connected socket runs as this process's user.
  static bool peerIsSameUser(int fd);
  // The process at the other end when it connected (or made the socket); 0 when unknown.
  static pid_t peerPid(int fd);

  ~RunSocket();  // removes the socket file, then gives the name up
  RunSocket(const RunSocket&) = delete;
  RunSocket& operator=(const RunSocket&) = delete;

  int fd() const { return socket_.get(); }

 private:
  RunSocket() = default;

  std::filesystem::path path_;
  ScopedFd lock_;
  ScopedFd socket_;
};

}  // namespace jv
