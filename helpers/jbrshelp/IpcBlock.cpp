/*
 * Turns an IpcBlock into one packet and back. Both directions keep the same order of the five
 * header fields, put together byte by byte so that the layout does not depend on the machine's
 * byte order. The caller's block is filled only after the packet has passed the size check.
 */
#include "IpcBlock.h"

#include <sys/socket.h>

#include "SeqPacket.h"

namespace jv {
namespace {

// Lowest byte first: 258 goes out as 02 01 00 00.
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
  // With MSG_NOSIGNAL a closed peer makes the call fail instead of raising SIGPIPE.
  return ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
         static_cast<ssize_t>(packet.size());
}

IpcBlock::Received IpcBlock::receive(int fd, const Deadline& deadline, size_t maxSize,
                                     IpcBlock& block) {
  std::string packet;
  switch (receivePacket(fd, deadline, maxSize, packet)) {
    case PacketReceived::Nothing:
      return Received::Nothing;
    case PacketReceived::Ended:
      return Received::Ended;
    case PacketReceived::Packet:
      break;
  }
  // The reads below need these 20 bytes; a packet of exactly 20 has empty data.
  if (packet.size() < kHeaderSize) return Received::Ended;
  const char* p = packet.data();
  block.blockSize = getInt(p);
  block.clientId = getInt(p + 4);
  block.code = getInt(p + 8);
  block.length = getInt(p + 12);
  block.replied = getInt(p + 16);
  block.data.assign(packet, kHeaderSize);
  return Received::Block;
}

}  // namespace jv
