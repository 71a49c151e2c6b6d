// One packet of a DDE-lite conversation over a SOCK_SEQPACKET socket: a kind byte followed
// by its text (a topic, an item, a command or an answer).
//
// A conversation: the client sends Connect with the topic and gets Ack (held) or Nack (the
// server then closes). After that each Request(item) is answered by Data(text) or Nack (no
// data), each Execute(command) by Ack or Nack. Either side ends it by closing its socket.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Deadline.h"

namespace jv {

// Services are sockets <run>/dde/<SERVICE>, the name in upper case: DDE compares service
// names ignoring case.
inline constexpr std::string_view kDdeFolder = "dde";

struct DdePacket {
  enum Kind : char {
    Connect = 'C',
    Request = 'R',
    Execute = 'E',
    Ack = 'A',
    Nack = 'N',
    Data = 'D',
  };
  // Longer texts are refused: conversations carry short commands and answers.
  static constexpr size_t kMaxText = 64 * 1024;

  enum class Received { Packet, Nothing, Ended };

  Kind kind = Nack;
  std::string text;

  // Sends the whole packet without blocking; false when it could not go (the peer is gone or
  // not reading).
  bool send(int fd) const;
  // Takes the next packet into `packet`, waiting up to `deadline` for it. Nothing when none
  // came in time; Ended when the peer closed or sent what is no packet.
  static Received receive(int fd, const Deadline& deadline, DdePacket& packet);
};

}  // namespace jv
