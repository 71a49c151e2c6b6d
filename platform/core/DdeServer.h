// The server side of DDE-lite: services served as sockets <run>/dde/<SERVICE> (names compare
// ignoring ASCII case), each holding any number of conversations at once.
//
// The owner watches fd() in its event loop and calls dispatch() when it is readable; the
// handlers then run on the owner's thread, one at a time. Clients of another user are
// refused before any handler sees them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "RunSocket.h"
#include "ScopedFd.h"

namespace jv {

class DdeServer {
 public:
  struct Handlers {
    // Whether to hold a conversation on `topic` with a client of `service`.
    std::function<bool(const std::string& service, const std::string& topic)> connect = {};
    // The text of `item`, or nothing when the server has no data for it.
    std::function<std::optional<std::string>(const std::string& service, const std::string& topic,
                                             const std::string& item)>
        request = {};
    // Carries out `command`; the result is the acknowledgement.
    std::function<bool(const std::string& service, const std::string& topic,
                       const std::string& command)>
        execute = {};
  };

  // A handler left empty refuses: no conversation, no data, no acknowledgement. Throws
  // std::system_error when the system refuses.
  explicit DdeServer(Handlers handlers);
  ~DdeServer();  // ends every conversation and gives every service up
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;

  // Serves `service` too; false when a live program (or this server) serves it already.
  bool registerService(const std::string& service);

  // Readable while connections or packets wait for dispatch().
  int fd() const { return poller_.get(); }
  // Handles what waits now, without blocking.
  void dispatch();

 private:
  struct Service {
    std::string name;
    std::unique_ptr<RunSocket> socket;
  };
  struct Conversation {
    ScopedFd fd;
    std::string service;
    std::optional<std::string> topic;  // none until the client's Connect is accepted
  };

  void accept(const Service& service);
  void serve(int fd);
  void watch(int fd);
  void end(int fd);

  Handlers handlers_;
  ScopedFd poller_;                            // epoll over every socket below
  std::map<int, Service> services_;            // by listening descriptor
  std::map<int, Conversation> conversations_;  // by descriptor
};

}  // namespace jv
