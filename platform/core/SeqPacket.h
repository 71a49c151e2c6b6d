// Whole packets of a SOCK_SEQPACKET socket, received within a deadline.
#pragma once

#include <cstddef>
#include <string>

#include "Deadline.h"

namespace jv {

enum class PacketReceived { Packet, Nothing, Ended };

// Takes the next packet into `packet`, waiting up to `deadline` for it. Nothing when none came
// in time; Ended when the peer closed, the socket failed, or the packet held more than
// `maxSize` bytes.
PacketReceived receivePacket(int fd, const Deadline& deadline, size_t maxSize, std::string& packet);

}  // namespace jv
