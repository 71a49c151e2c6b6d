/*
 * Tries a non-blocking receive first and polls only when nothing is queued, so a packet already
 * waiting is taken even when the deadline has passed.
 */
#include "SeqPacket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace jv {

PacketReceived receivePacket(int fd, const Deadline& deadline, size_t maxSize,
                             std::string& packet) {
  packet.assign(maxSize + 1, '\0');  // one byte more shows a packet that is too long
  for (;;) {
    ssize_t size = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (size > 0) {
      // recv() cuts a longer packet to the buffer: with a maxSize of 100, one of 300 bytes reads
      // as 101.
      if (static_cast<size_t>(size) > maxSize) return PacketReceived::Ended;
      packet.resize(static_cast<size_t>(size));
      return PacketReceived::Packet;
    }
    if (size == 0 || (errno != EAGAIN && errno != EINTR)) return PacketReceived::Ended;
    if (errno == EAGAIN) {
      pollfd waiting{fd, POLLIN, 0};
      int ready = ::poll(&waiting, 1, deadline.pollTimeout());
      if (ready == 0) return PacketReceived::Nothing;
      if (ready < 0 && errno != EINTR) return PacketReceived::Ended;
    }
  }
}

}  // namespace jv
