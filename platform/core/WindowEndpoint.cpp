/*
 * Passes window messages between processes as single datagrams to a socket named after the window
 * class. post() connects anew for each message, and the serving side drains its queue with
 * receive(), which does not wait. Both pack the fields by hand, so their offsets must stay the
 * same.
 */
#include "WindowEndpoint.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace jv {
namespace {

constexpr const char* kFolder = "wnd";

// On the wire: message, wParam, lParam, packed in this machine's byte order.
constexpr size_t kPacketSize = sizeof(uint32_t) + sizeof(uint64_t) + sizeof(int64_t);

}  // namespace

std::unique_ptr<WindowEndpoint> WindowEndpoint::serve(const std::string& className) {
  std::unique_ptr<RunSocket> socket = RunSocket::serve(kFolder, className, SOCK_DGRAM);
  if (!socket) return nullptr;
  return std::unique_ptr<WindowEndpoint>(new WindowEndpoint(std::move(socket)));
}

bool WindowEndpoint::exists(const std::string& className) {
  return static_cast<bool>(RunSocket::connect(kFolder, className, SOCK_DGRAM));
}

bool WindowEndpoint::post(const std::string& className, const WindowMessage& message) {
  ScopedFd fd = RunSocket::connect(kFolder, className, SOCK_DGRAM);
  if (!fd) return false;
  char packet[kPacketSize];
  // Copied field by field to offsets 0, 4 and 12, which keeps struct padding out of the 20 bytes.
  std::memcpy(packet, &message.message, 4);
  std::memcpy(packet + 4, &message.wParam, 8);
  std::memcpy(packet + 12, &message.lParam, 8);
  return ::send(fd.get(), packet, sizeof packet, MSG_NOSIGNAL) == sizeof packet;
}

std::optional<WindowMessage> WindowEndpoint::receive() {
  for (;;) {
    // One byte to spare: a datagram that is too long then reads as 21 bytes and is dropped,
    // instead of being cut to a valid-looking 20.
    char packet[kPacketSize + 1];
    iovec data{packet, sizeof packet};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t size = ::recvmsg(fd(), &header, MSG_DONTWAIT);
    if (size < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;  // nothing waits
    }
    cmsghdr* credentials = CMSG_FIRSTHDR(&header);
    if (static_cast<size_t>(size) != kPacketSize || !credentials ||
        credentials->cmsg_level != SOL_SOCKET || credentials->cmsg_type != SCM_CREDENTIALS) {
      continue;
    }
    ucred sender;
    std::memcpy(&sender, CMSG_DATA(credentials), sizeof sender);
    // The kernel vouches for these credentials; messages from another user are dropped and the
    // next one is tried.
    if (sender.uid != ::geteuid()) continue;
    WindowMessage message;
    std::memcpy(&message.message, packet, 4);
    std::memcpy(&message.wParam, packet + 4, 8);
    std::memcpy(&message.lParam, packet + 12, 8);
    return message;
  }
}

}  // namespace jv
