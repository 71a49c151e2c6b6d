// The server end of an IPC channel: a SOCK_SEQPACKET socket <run>/ipc/<name> served by one
// thread, which takes the requests of every connected client in turn and hands each one to
// the callback, so callbacks never overlap. Clients of another user are refused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace jv {

class IpcServer {
 public:
  // Called on the server thread with the request's code, the data area (block size - 20
  // bytes, the request's data at its start) and the request's length; writes the reply there
  // and returns its length, 0 for none.
  using Callback = std::function<int(int code, void* data, int length)>;

  enum class Failure { NoChannel, NoThread, BadName };

  // Serves channel `name` with blocks of `blockSize` bytes. Null with `failure` set when the
  // name is not one plain name of at most 64 characters (BadName), when a live server holds
  // it, the block size is below the header or above IpcBlock::kMaxBlockSize, or the system
  // refuses the socket (NoChannel), or when no thread can be started (NoThread).
  static std::unique_ptr<IpcServer> listen(const std::string& name, int blockSize,
                                           Callback callback, Failure& failure);
  // Ends the channel: closes every connection, so clients see it closed, and gives the name
  // up. Waits up to 5000 ms for the server thread; a callback still running then finishes
  // on the server's own state and its answer is dropped.
  ~IpcServer();
  IpcServer(const IpcServer&) = delete;
  IpcServer& operator=(const IpcServer&) = delete;

  // The ids of the connected clients, in the order they connected.
  std::vector<int> clients() const;

 private:
  struct State;

  explicit IpcServer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void serve(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

}  // namespace jv
