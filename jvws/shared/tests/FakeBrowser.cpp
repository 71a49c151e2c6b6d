// The children's browser as the desk's DDE tests need it, installed as <install>/jbrowser:
// writes its arguments into $JV_FAKE_BROWSER_LOG, then, after $JV_FAKE_BROWSER_DELAY_MS,
// serves the DDE service "JBROWSER" on "System" and logs every command executed; it ends
// after the first command or after 20 seconds. A negative delay: it never serves.
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "DdeServer.h"

int main(int argc, char** argv) {
  const char* log = std::getenv("JV_FAKE_BROWSER_LOG");
  if (!log) return 100;
  {
    std::ofstream out(log, std::ios::app);
    out << "started";
    for (int i = 1; i < argc; ++i) out << " " << argv[i];
    out << "\n";
  }
  const char* delayText = std::getenv("JV_FAKE_BROWSER_DELAY_MS");
  const int delay = delayText ? std::atoi(delayText) : 0;
  if (delay < 0) return 0;  // a browser that never answers
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  bool done = false;
  jv::DdeServer server({
      .connect = [](const std::string&, const std::string& topic) { return topic == "System"; },
      .execute =
          [&](const std::string&, const std::string&, const std::string& command) {
            std::ofstream(log, std::ios::app) << "execute " << command << "\n";
            done = true;
            return true;
          },
  });
  if (!server.registerService("JBROWSER")) return 101;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < end) {
    pollfd ready{server.fd(), POLLIN, 0};
    if (poll(&ready, 1, 100) > 0) server.dispatch();
  }
  return 0;
}
