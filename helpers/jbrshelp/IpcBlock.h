// One message of the IPC channel: the channel's block, carried whole as one packet of a
// SOCK_SEQPACKET connection. Its layout is that of the shared block of the channel's first
// form, five little-endian 32-bit integers and the data:
//
//   offset  field
//        0  block size in bytes (set by the server in every answer)
//        4  client id of the requesting client
//        8  request code
//       12  data length: the request's on the way in, the reply's on the way out
//       16  reply flag: 1 when the server answered with data, 0 when not
//       20  data: at most block size - 20 bytes
//
// Each request gets exactly one answer, so a client that stops waiting knows how many
// answers to drop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Deadline.h"

namespace jv {

struct IpcBlock {
  static constexpr size_t kHeaderSize = 20;
  // Largest block a channel may choose: one packet must carry it.
  static constexpr int kMaxBlockSize = 64 * 1024;

  int32_t blockSize = 0;
  int32_t clientId = 0;
  int32_t code = 0;
  int32_t length = 0;
  int32_t replied = 0;
  std::string data;

  enum class Received { Block, Nothing, Ended };

  // Sends the block without waiting; false when it could not go (the peer is gone).
  bool send(int fd) const;
  // Takes the next block, waiting up to `deadline`. Ended when the peer closed, or sent a
  // packet that is no block of at most `maxSize` bytes.
  static Received receive(int fd, const Deadline& deadline, size_t maxSize, IpcBlock& block);
};

}  // namespace jv
