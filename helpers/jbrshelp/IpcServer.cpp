#include "IpcServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "IpcBlock.h"
#include "IpcChannelName.h"
#include "RunSocket.h"
#include "ScopedFd.h"

namespace jv {
namespace {

constexpr int32_t kConnect = -1;
constexpr int32_t kDisconnect = -2;
constexpr auto kShutdownWait = std::chrono::milliseconds(5000);

// Connections get the next value of one counter of the process, as the channel's clients are
// told apart by it.
std::atomic<int> connectCounter{0};

struct Connection {
  ScopedFd fd;
  std::vector<int> ids;  // client ids it connected under
};

}  // namespace

struct IpcServer::State {
  std::string name;
  int blockSize = 0;
  Callback callback;
  ScopedFd wake;  // an eventfd: readable once the server is closing

  // The server thread holds it for everything but its wait for requests and the callback.
  std::mutex mutex;
  bool closing = false;
  bool finished = false;  // the server thread has ended
  std::condition_variable finishedChanged;
  std::unique_ptr<RunSocket> socket;
  std::map<int, Connection> connections;  // by descriptor
  std::vector<int> clients;
  std::string area;  // the data area the callback works in

  void accept();
  // Takes one request of connection `fd` and answers it; false when the server is closing.
  bool handle(std::unique_lock<std::mutex>& hold, int fd);
  void end(int fd);
};

std::unique_ptr<IpcServer> IpcServer::listen(const std::string& name, int blockSize,
                                             Callback callback, Failure& failure) {
  if (!isIpcChannelName(name)) {
    failure = Failure::BadName;
    return nullptr;
  }
  failure = Failure::NoChannel;
  if (blockSize < static_cast<int>(IpcBlock::kHeaderSize) || blockSize > IpcBlock::kMaxBlockSize) {
    return nullptr;
  }
  auto state = std::make_shared<State>();
  state->name = name;
  state->blockSize = blockSize;
  state->callback = std::move(callback);
  state->area.assign(blockSize - IpcBlock::kHeaderSize, '\0');
  try {
    state->socket = RunSocket::serve(kIpcFolder, name, SOCK_SEQPACKET);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!state->socket) return nullptr;  // a live server holds the name

  failure = Failure::NoThread;
  state->wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!state->wake) return nullptr;
  try {
    std::thread(&IpcServer::serve, state).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::unique_ptr<IpcServer>(new IpcServer(std::move(state)));
}

IpcServer::~IpcServer() {
  std::unique_lock<std::mutex> hold(state_->mutex);
  state_->closing = true;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(state_->wake.get(), &one, sizeof one);
  state_->finishedChanged.wait_for(hold, kShutdownWait, [this] { return state_->finished; });
  // From here the thread touches nothing but the data area, if it is still in the callback.
  state_->connections.clear();
  state_->clients.clear();
  state_->socket.reset();
}

std::vector<int> IpcServer::clients() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->clients;
}

void IpcServer::serve(std::shared_ptr<State> state) {
  std::unique_lock<std::mutex> hold(state->mutex);
  while (!state->closing) {
    std::vector<pollfd> waiting{{state->wake.get(), POLLIN, 0}, {state->socket->fd(), POLLIN, 0}};
    for (const auto& [fd, connection] : state->connections) waiting.push_back({fd, POLLIN, 0});
    hold.unlock();
    int ready = ::poll(waiting.data(), waiting.size(), -1);
    hold.lock();
    if (state->closing) break;
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "jbrshelp: channel %s: poll failed (%s); the channel ends\n",
                   state->name.c_str(), std::strerror(errno));
      break;
    }
    if (waiting[1].revents) state->accept();
    bool open = true;
    for (size_t i = 2; i < waiting.size() && open; ++i) {
      if (waiting[i].revents) open = state->handle(hold, waiting[i].fd);
    }
    if (!open) break;
  }
  state->finished = true;
  state->finishedChanged.notify_all();
}

void IpcServer::State::accept() {
  for (;;) {
    ScopedFd fd(::accept4(socket->fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;                                     // none waits any more
    if (!RunSocket::peerIsSameUser(fd.get())) continue;  // closed unheard
    int key = fd.get();
    connections.emplace(key, Connection{std::move(fd), {}});
  }
}

bool IpcServer::State::handle(std::unique_lock<std::mutex>& hold, int fd) {
  auto found = connections.find(fd);
  if (found == connections.end()) return true;
  IpcBlock block;
  switch (IpcBlock::receive(fd, Deadline(std::chrono::milliseconds(0)),
                            static_cast<size_t>(blockSize), block)) {
    case IpcBlock::Received::Nothing:
      return true;
    case IpcBlock::Received::Ended:
      end(fd);
      return true;
    case IpcBlock::Received::Block:
      break;
  }

  IpcBlock answer;
  answer.clientId = block.clientId;
  answer.code = block.code;
  answer.length = block.length;
  if (block.code == kConnect) {
    int id = ++connectCounter;
    clients.push_back(id);
    found->second.ids.push_back(id);
    answer.length = id;
    answer.replied = 1;
  } else if (block.code == kDisconnect) {
    std::erase(clients, block.length);
    std::erase(found->second.ids, block.length);
  } else {
    const int capacity = static_cast<int>(area.size());
    if (block.length < 0 || block.length > capacity ||
        block.data.size() != static_cast<size_t>(block.length)) {
      end(fd);  // not a request of this channel's clients
      return true;
    }
    std::copy(block.data.begin(), block.data.end(), area.begin());
    hold.unlock();
    int reply = callback(block.code, area.data(), block.length);
    hold.lock();
    if (closing) return false;  // the answer goes nowhere
    if (reply < 0 || reply > capacity) {
      std::fprintf(stderr,
                   "jbrshelp: channel %s: the answer to request %d claims %d bytes of at most "
                   "%d; sent as no reply\n",
                   name.c_str(), block.code, reply, capacity);
      reply = 0;
    }
    if (reply > 0) {
      answer.length = reply;
      answer.replied = 1;
      answer.data.assign(area.data(), static_cast<size_t>(reply));
    }
  }
  answer.blockSize = blockSize;
  if (!answer.send(fd)) end(fd);
  return true;
}

void IpcServer::State::end(int fd) {
  auto found = connections.find(fd);
  if (found == connections.end()) return;
  // A client that ended without disconnecting is gone all the same.
  for (int id : found->second.ids) std::erase(clients, id);
  connections.erase(found);
}

}  // namespace jv
