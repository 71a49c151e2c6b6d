/*
 * Each packet travels as one message on the socket, its first byte the kind and the rest the text,
 * so the message's own boundary does the work of a length field.
 */
#include "DdePacket.h"

#include <sys/socket.h>

#include <string_view>

#include "SeqPacket.h"

namespace jv {

bool DdePacket::send(int fd) const {
  if (text.size() > kMaxText) return false;
  std::string packet = static_cast<char>(kind) + text;
  return ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
         static_cast<ssize_t>(packet.size());
}

DdePacket::Received DdePacket::receive(int fd, const Deadline& deadline, DdePacket& packet) {
  std::string buffer;
  switch (receivePacket(fd, deadline, 1 + kMaxText, buffer)) {
    case PacketReceived::Nothing:
      return Received::Nothing;
    case PacketReceived::Ended:
      return Received::Ended;
    case PacketReceived::Packet:
      break;
  }
  constexpr std::string_view kKinds = "CREAND";
  // find() gives npos for a byte outside the six kinds, so the cast below yields only declared
  // values.
  if (buffer.empty() || kKinds.find(buffer[0]) == kKinds.npos) return Received::Ended;
  packet.kind = static_cast<Kind>(buffer[0]);
  packet.text.assign(buffer, 1);
  return Received::Packet;
}

}  // namespace jv
