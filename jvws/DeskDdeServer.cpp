#include "DeskDdeServer.h"

#include <optional>

namespace jv {
namespace {

DdeServer::Handlers DeskHandlers() {
  return {
      .connect = [](const std::string&, const std::string&) { return true; },
      .request = [](const std::string&, const std::string&,
                    const std::string&) -> std::optional<std::string> { return std::nullopt; },
      .execute = [](const std::string&, const std::string&, const std::string&) { return true; },
  };
}

}  // namespace

DeskDdeServer::DeskDdeServer(const std::vector<std::string>& services)
    : server_(DeskHandlers()), notifier_(server_.fd(), QSocketNotifier::Read) {
  // A name another program serves already stays with it.
  for (const std::string& service : services) server_.registerService(service);
  QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { server_.dispatch(); });
}

}  // namespace jv
