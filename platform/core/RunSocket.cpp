#include "RunSocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "RunPath.h"

namespace jv {
namespace {

// The address of a socket file. A path too long for sun_path is reached through the
// descriptor of its folder (/proc/self/fd/N/<name>), held while the address is in use.
class SocketAddress {
 public:
  explicit SocketAddress(const std::filesystem::path& path) {
    std::string text = path.string();
    if (text.size() >= sizeof address_.sun_path) {
      folder_.reset(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!folder_) throw std::system_error(errno, std::system_category(), text);
      text = "/proc/self/fd/" + std::to_string(folder_.get()) + "/" + path.filename().string();
      if (text.size() >= sizeof address_.sun_path) {
        throw std::system_error(ENAMETOOLONG, std::system_category(), path.string());
      }
    }
    address_.sun_family = AF_UNIX;
    std::memcpy(address_.sun_path, text.c_str(), text.size() + 1);
  }

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }

 private:
  sockaddr_un address_{};
  ScopedFd folder_;
};

ScopedFd makeSocket(int type) {
  ScopedFd fd(::socket(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) throw std::system_error(errno, std::system_category(), "socket");
  return fd;
}

}  // namespace

std::unique_ptr<RunSocket> RunSocket::serve(std::string_view folder, std::string_view name,
                                            int type) {
  std::unique_ptr<RunSocket> server(new RunSocket);
  std::filesystem::path path = runPath(folder, name);
  std::filesystem::path lockPath = path;
  lockPath += ".lock";
  server->lock_.reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!server->lock_) throw std::system_error(errno, std::system_category(), lockPath.string());
  if (::flock(server->lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    throw std::system_error(errno, std::system_category(), lockPath.string());
  }
  server->path_ = path;             // ours from here on
  ::unlink(server->path_.c_str());  // a dead server's socket
  server->socket_ = makeSocket(type);
  SocketAddress address(server->path_);
  // Every sender's credentials come with its datagrams from the first one on.
  int on = 1;
  if (::setsockopt(server->fd(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
      ::bind(server->fd(), address.get(), address.size()) != 0 ||
      (type != SOCK_DGRAM && ::listen(server->fd(), SOMAXCONN) != 0)) {
    throw std::system_error(errno, std::system_category(), server->path_.string());
  }
  return server;
}

ScopedFd RunSocket::connect(std::string_view folder, std::string_view name, int type) {
  ScopedFd fd = makeSocket(type);
  SocketAddress address(runPath(folder, name));
  // A refused, missing or unreachable socket, or a server too busy to take one more
  // connection, are all "nobody answers".
  if (::connect(fd.get(), address.get(), address.size()) != 0) return {};
  return fd;
}

bool RunSocket::peerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

pid_t RunSocket::peerPid(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
}

RunSocket::~RunSocket() {
  socket_.reset();
  // Unlinked while the name is still held, so a successor's socket is never removed.
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace jv
