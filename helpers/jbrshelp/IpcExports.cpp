// The IPC exports over the channel classes. Handles are the objects' addresses, known in a
// table of live handles, so a foreign or closed handle is refused instead of being used.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "IpcClient.h"
#include "IpcServer.h"
#include "jbrshelp.h"

namespace {

using jv::IpcClient;
using jv::IpcServer;

// Owns the live objects by address. A lookup only compares the handle's value and never follows
// it, so an unknown handle is simply not found.
template <typename T>
class HandleTable {
 public:
  IpcHandle add(std::shared_ptr<T> object) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Read before the move below, which leaves `object` null.
    IpcHandle handle = object.get();
    objects_.emplace(handle, std::move(object));
    return handle;
  }
  // Returns a shared owner, so the object outlives the caller's use of it even when another thread
  // takes the handle out meanwhile.
  std::shared_ptr<T> find(IpcHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : found->second;
  }
  // Hands the table's reference to the caller, so the object is destroyed after the mutex is
  // released. A client's destructor may wait 5000 ms for its answer, and other handles stay usable
  // during that time.
  std::shared_ptr<T> take(IpcHandle handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = objects_.find(handle);
    if (found == objects_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(found->second);
    objects_.erase(found);
    return object;
  }

 private:
  std::mutex mutex_;
  std::map<IpcHandle, std::shared_ptr<T>> objects_;
};

HandleTable<IpcServer>& servers() {
  static HandleTable<IpcServer> table;
  return table;
}

HandleTable<IpcClient>& clients() {
  static HandleTable<IpcClient> table;
  return table;
}

// Null is tested before the length is measured. An empty name passes here; for a client, startup
// then refuses it as BadName, which gives the same result code.
bool badArguments(const char* name, IpcHandle* out) {
  return !out || !name || std::char_traits<char>::length(name) > IPC_MAX_NAME;
}

int listenResult(IpcServer::Failure failure) {
  switch (failure) {
    case IpcServer::Failure::BadName:
      return IpcListenBadArgument;
    case IpcServer::Failure::NoThread:
      return IpcListenNoThread;
    case IpcServer::Failure::NoChannel:
      break;
  }
  return IpcListenNoBlock;
}

int startupResult(IpcClient::Failure failure) {
  switch (failure) {
    case IpcClient::Failure::BadName:
      return IpcStartupBadArgument;
    case IpcClient::Failure::NoSocket:
      return IpcStartupNoSocket;
    case IpcClient::Failure::NoServer:
      break;
  }
  return IpcStartupNoServer;
}

}  // namespace

// `*out` is written only on success.
int IpcServerListen(IpcServerCallback callback, const char* name, IpcHandle* out, int blockSize) {
  if (badArguments(name, out) || !callback) return IpcListenBadArgument;
  IpcServer::Failure failure;
  std::unique_ptr<IpcServer> server = IpcServer::listen(name, blockSize, callback, failure);
  if (!server) return listenResult(failure);
  *out = servers().add(std::move(server));
  return IpcListenOk;
}

void IpcServerShutdown(IpcHandle server) {
  servers().take(server);  // the last owner: the channel ends here
}

int IpcClientStartup(const char* name, IpcHandle* out) {
  if (badArguments(name, out)) return IpcStartupBadArgument;
  // Read only when startup returns null, and each of its null returns sets it first.
  IpcClient::Failure failure;
  std::unique_ptr<IpcClient> client = IpcClient::startup(name, failure);
  if (!client) return startupResult(failure);
  *out = clients().add(std::move(client));
  return IpcStartupOk;
}

// A null buffer is accepted only with a length of 0. The shared pointer keeps the client alive
// until the answer is in.
int IpcClientRequest(IpcHandle handle, int code, void* buffer, uint32_t* length, uint32_t timeout) {
  std::shared_ptr<IpcClient> client = clients().find(handle);
  if (!client || !length || (!buffer && *length > 0)) return IpcBadHandle;
  // A negative wait means no limit to the client.
  auto wait =
      timeout == IPC_INFINITE ? std::chrono::milliseconds(-1) : std::chrono::milliseconds(timeout);
  switch (client->request(code, buffer, length, wait)) {
    case IpcClient::Result::NoReply:
      return IpcNoReply;
    case IpcClient::Result::Replied:
      return IpcReplied;
    case IpcClient::Result::Timeout:
      return IpcTimeout;
    case IpcClient::Result::ServerClosed:
      return IpcServerClosed;
    // Shares the code of a bad handle; in both cases nothing was sent.
    case IpcClient::Result::TooLong:
      break;
  }
  return IpcBadHandle;
}

// An unknown handle does nothing. If a request is still running on another thread, the disconnect
// follows when that thread lets go of the client.
void IpcClientShutdown(IpcHandle client) {
  clients().take(client);
}

// -1 for an unknown handle, 0 before any answer. Waits while a request is running on the same
// client, since both take its mutex.
int IpcClientGetMaxBlockSize(IpcHandle handle) {
  std::shared_ptr<IpcClient> client = clients().find(handle);
  return client ? client->blockSize() : -1;
}
