// One DDE-lite conversation, the client side: connect(service, topic), then requests of
// items (text answers) and executions of commands (acknowledged or not).
//
// Every step waits at most its time-out, so a server that died or hangs is seen as absent:
// connect gives null, and a conversation whose server does not answer in time, or went
// away, ends there (connected() turns false and every later step fails at once). Servers of
// another user are not talked to.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "DdePacket.h"
#include "ScopedFd.h"

namespace jv {

class DdeClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{5000};

  // A conversation with the server of `service` on `topic`; null when no live server of this
  // user serves the service, it refuses the topic, or it does not answer in time.
  static std::unique_ptr<DdeClient> connect(const std::string& service, const std::string& topic,
                                            std::chrono::milliseconds timeout = kTimeout);

  // The server's text for `item`; nothing when it has no data or the conversation ended.
  std::optional<std::string> request(const std::string& item,
                                     std::chrono::milliseconds timeout = kTimeout);
  // Whether the server carried out `command` and acknowledged it.
  bool execute(const std::string& command, std::chrono::milliseconds timeout = kTimeout);

  bool connected() const { return static_cast<bool>(fd_); }
  // The server's process; 0 when unknown or the conversation ended.
  pid_t serverPid() const;

 private:
  explicit DdeClient(ScopedFd fd) : fd_(std::move(fd)) {}
  // Sends `packet` and returns the answer; ends the conversation when none comes.
  std::optional<DdePacket> transact(const DdePacket& packet, std::chrono::milliseconds timeout);

  ScopedFd fd_;
};

}  // namespace jv
