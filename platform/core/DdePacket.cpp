#include "DdePacket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string_view>

namespace jv {

bool DdePacket::send(int fd) const {
  if (text.size() > kMaxText) return false;
  std::string packet = static_cast<char>(kind) + text;
  return ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
         static_cast<ssize_t>(packet.size());
}

DdePacket::Received DdePacket::receive(int fd, const Deadline& deadline, DdePacket& packet) {
  std::string buffer(1 + kMaxText + 1, '\0');
  for (;;) {
    ssize_t size = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (size > 0) {
      constexpr std::string_view kKinds = "CREAND";
      if (static_cast<size_t>(size) > 1 + kMaxText || kKinds.find(buffer[0]) == kKinds.npos) {
        return Received::Ended;
      }
      packet.kind = static_cast<Kind>(buffer[0]);
      packet.text.assign(buffer.data() + 1, static_cast<size_t>(size) - 1);
      return Received::Packet;
    }
    if (size == 0 || (errno != EAGAIN && errno != EINTR)) return Received::Ended;
    if (errno == EAGAIN) {
      pollfd waiting{fd, POLLIN, 0};
      int ready = ::poll(&waiting, 1, deadline.pollTimeout());
      if (ready == 0) return Received::Nothing;
      if (ready < 0 && errno != EINTR) return Received::Ended;
    }
  }
}

}  // namespace jv
