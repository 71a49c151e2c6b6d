#include "IpcBlock.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace jv {
namespace {

void putInt(std::string& out, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

int32_t getInt(const char* in) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(in[i]);
  return static_cast<int32_t>(bits);
}

}  // namespace

bool IpcBlock::send(int fd) const {
  std::string packet;
  packet.reserve(kHeaderSize + data.size());
  for (int32_t field : {blockSize, clientId, code, length, replied}) putInt(packet, field);
  packet += data;
  return ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
         static_cast<ssize_t>(packet.size());
}

IpcBlock::Received IpcBlock::receive(int fd, const Deadline& deadline, size_t maxSize,
                                     IpcBlock& block) {
  std::string packet(maxSize + 1, '\0');  // one byte more shows a packet that is too long
  for (;;) {
    ssize_t size = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (size > 0) {
      size_t got = static_cast<size_t>(size);
      if (got < kHeaderSize || got > maxSize) return Received::Ended;
      const char* p = packet.data();
      block.blockSize = getInt(p);
      block.clientId = getInt(p + 4);
      block.code = getInt(p + 8);
      block.length = getInt(p + 12);
      block.replied = getInt(p + 16);
      block.data.assign(p + kHeaderSize, got - kHeaderSize);
      return Received::Block;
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
