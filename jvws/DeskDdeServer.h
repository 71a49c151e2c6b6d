// The desk's DDE services, answered on the GUI thread from the event loop. Until the desk
// answers web-time requests and commands, it holds a conversation on any topic, has no data
// for any item and acknowledges every command.
#pragma once

#include <QSocketNotifier>
#include <string>
#include <vector>

#include "DdeServer.h"

namespace jv {

class DeskDdeServer {
 public:
  // Throws std::system_error when the system refuses the server.
  explicit DeskDdeServer(const std::vector<std::string>& services);

 private:
  DdeServer server_;
  QSocketNotifier notifier_;
};

}  // namespace jv
