// A stand-in for the children's browser: serves its DDE service "JBrowser" (topic "System")
// and writes what it was started with and every command it is sent, one line each, to the
// file named by JV_FAKE_BROWSER_LOG. It ends 3 s after the last command, or after 20 s without
// one.
//
//   jbrshelp_fake_browser [switches...]
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DdeServer.h"

int main(int argc, char** argv) {
  const char* logFile = std::getenv("JV_FAKE_BROWSER_LOG");
  if (!logFile) return 2;
  std::ofstream log(logFile, std::ios::app);
  std::string started = "started";
  for (int i = 1; i < argc; ++i) started += std::string(" ") + argv[i];
  log << started << std::endl;

  bool heard = false;
  jv::DdeServer server(jv::DdeServer::Handlers{
      [](const std::string&, const std::string& topic) { return topic == "System"; },
      {},
      [&](const std::string&, const std::string&, const std::string& command) {
        log << "execute " << command << std::endl;
        heard = true;
        return true;
      }});
  if (!server.registerService("JBrowser")) return 1;
  log << "serving" << std::endl;
  auto quiet = std::chrono::seconds(20);
  for (;;) {
    pollfd readable{server.fd(), POLLIN, 0};
    if (::poll(&readable, 1,
               static_cast<int>(
                   std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count())) <= 0) {
      return 0;
    }
    server.dispatch();
    if (heard) quiet = std::chrono::seconds(3);
  }
}
