/*
 * Carries one request and its answer at a time over a single connection. The connect and
 * disconnect messages take the same path through transact as the callers' requests. The mutex is
 * held for the whole exchange, so requests never overlap and late_ can count the answers to drop.
 * Once the peer is found gone, the socket is closed and later requests fail without sending.
 */
#include "IpcClient.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "IpcBlock.h"
#include "IpcChannelName.h"
#include "RunSocket.h"

namespace jv {
namespace {

constexpr int32_t kConnect = -1;
constexpr int32_t kDisconnect = -2;
constexpr auto kConnectWait = std::chrono::milliseconds(5000);

}  // namespace

std::unique_ptr<IpcClient> IpcClient::startup(const std::string& name, Failure& failure) {
  if (!isIpcChannelName(name)) {
    failure = Failure::BadName;
    return nullptr;
  }
  ScopedFd fd;
  try {
    fd = RunSocket::connect(kIpcFolder, name, SOCK_SEQPACKET);
  } catch (const std::system_error&) {
    failure = Failure::NoSocket;
    return nullptr;
  }
  if (!fd || !RunSocket::peerIsSameUser(fd.get())) {
    failure = Failure::NoServer;
    return nullptr;
  }
  std::unique_ptr<IpcClient> client(new IpcClient(std::move(fd)));
  uint32_t id = 0;
  // Without an answer the client is still returned, with id 0; a late answer is dropped, so the id
  // stays 0 and no disconnect is sent.
  if (client->request(kConnect, nullptr, &id, kConnectWait) == Result::Replied) {
    client->id_ = static_cast<int>(id);
  }
  return client;
}

IpcClient::~IpcClient() {
  if (id_ == 0) return;
  uint32_t id = static_cast<uint32_t>(id_);
  request(kDisconnect, nullptr, &id, kConnectWait);
}

int IpcClient::blockSize() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return blockSize_;
}

IpcClient::Result IpcClient::request(int code, void* buffer, uint32_t* length,
                                     std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> hold(mutex_);
  return transact(code, buffer, length, timeout);
}

IpcClient::Result IpcClient::transact(int code, void* buffer, uint32_t* length,
                                      std::chrono::milliseconds timeout) {
  // For these two the length field carries the client id, not a byte count, so the size check and
  // both buffer copies must be skipped.
  const bool own = code == kConnect || code == kDisconnect;  // the library's, without data
  // Before any answer the limit is 65536 - 20 = 65516 bytes; with a block size of 4096 it is 4076.
  const size_t capacity = blockSize_ > 0 ? blockSize_ - IpcBlock::kHeaderSize
                                         : IpcBlock::kMaxBlockSize - IpcBlock::kHeaderSize;
  if (!own && *length > capacity) return Result::TooLong;
  if (!fd_) return Result::ServerClosed;

  IpcBlock request;
  request.clientId = id_;
  request.code = code;
  request.length = static_cast<int32_t>(*length);
  if (!own && *length > 0) request.data.assign(static_cast<const char*>(buffer), *length);
  if (!request.send(fd_.get())) {
    fd_.reset();
    return Result::ServerClosed;
  }

  Deadline deadline(timeout);
  IpcBlock answer;
  for (;;) {
    switch (IpcBlock::receive(fd_.get(), deadline, IpcBlock::kMaxBlockSize, answer)) {
      case IpcBlock::Received::Nothing:
        ++late_;
        *length = 0;
        return Result::Timeout;
      case IpcBlock::Received::Ended:
        fd_.reset();
        return Result::ServerClosed;
      case IpcBlock::Received::Block:
        break;
    }
    // After one timeout late_ is 1: the first block read is the old answer and is dropped, the
    // second is ours. Both waits share one deadline.
    if (late_ == 0) break;
    --late_;  // the answer to a request that timed out
  }

  blockSize_ = answer.blockSize;
  if (!answer.replied) return Result::NoReply;
  if (own) {
    *length = static_cast<uint32_t>(answer.length);
  } else {
    // A request of 10 bytes answered with 50 gets the first 10.
    size_t filled = std::min<size_t>(*length, answer.data.size());
    if (filled > 0) std::memcpy(buffer, answer.data.data(), filled);
    *length = static_cast<uint32_t>(filled);
  }
  return Result::Replied;
}

}  // namespace jv
