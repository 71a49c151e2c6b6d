// The client end of an IPC channel: one connection to the server's socket, over which the
// client sends one request at a time and waits for its answer. The connection takes the place
// of the channel's client mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ScopedFd.h"

namespace jv {

class IpcClient {
 public:
  enum class Failure { NoServer, NoSocket, BadName };
  enum class Result { NoReply, Replied, Timeout, ServerClosed, TooLong };

  // Connects to channel `name` and asks for a client id (waiting up to 5000 ms; the id stays 0
  // when no answer comes). Null with `failure` set when the name is not one plain name of at
  // most 64 characters, when no live server of this user serves it, or when the system gives
  // no socket.
  static std::unique_ptr<IpcClient> startup(const std::string& name, Failure& failure);
  // Disconnects when the client has an id (waiting up to 5000 ms), then closes.
  ~IpcClient();
  IpcClient(const IpcClient&) = delete;
  IpcClient& operator=(const IpcClient&) = delete;

  // Sends request `code` with `*length` bytes of `buffer` and waits up to `timeout` (negative:
  // no limit) for the answer. Replied: at most the `*length` bytes given are filled and
  // `*length` tells how many. Timeout: `*length` is 0 and the answer, should it come later, is
  // dropped. TooLong: the request does not fit the block; nothing is sent.
  Result request(int code, void* buffer, uint32_t* length, std::chrono::milliseconds timeout);

  int id() const { return id_; }
  // The channel's block size as the server told it; 0 before any answer.
  int blockSize() const;

 private:
  explicit IpcClient(ScopedFd fd) : fd_(std::move(fd)) {}
  Result transact(int code, void* buffer, uint32_t* length, std::chrono::milliseconds timeout);

  mutable std::mutex mutex_;  // one request at a time; guards what follows
  ScopedFd fd_;               // closed once the server is gone
  int id_ = 0;
  int blockSize_ = 0;
  int late_ = 0;  // answers still to come for requests that timed out
};

}  // namespace jv
