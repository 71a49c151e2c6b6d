// Test helper: the other process of the cross-process tests of named objects, window
// endpoints and DDE-lite. It works on the data root of JOYVALE_ROOT, tells the test on its
// standard output when it has done its part ("held", "ready", "waiting"), then either stays
// until it is killed or exits with the outcome. Like the programs, it runs several threads:
// a process killed with threads running lets go of its mappings late, and the named objects
// must not wait for that.
//   mutex-hold NAME                         lock the mutex and stay
//   semaphore-hold NAME INITIAL MAX COUNT   take COUNT counts and stay
//   semaphore-release NAME INITIAL MAX      release once; print the count before, or "full"
//   event-wait NAME manual|auto             wait up to 60 s; exit 0 when set, 1 when not
//   block-create NAME TEXT                  create a block holding TEXT and stay
//   window-serve CLASS                      serve the window class and stay
//   window-post CLASS MESSAGE WPARAM LPARAM post once; exit 0 when posted
//   dde-serve SERVICE                       serve; every topic but "Refused" is accepted; item
//                                           "TIMER" is "2700", item "topic" the topic; every
//                                           command is printed as "execute <topic> <command>"
//                                           and acknowledged when it starts with '['
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DdeServer.h"
#include "NamedEvent.h"
#include "NamedMutex.h"
#include "NamedSemaphore.h"
#include "SharedBlock.h"
#include "WindowEndpoint.h"

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

[[noreturn]] void stay() {
  for (;;) ::pause();
}

int usage() {
  std::fprintf(stderr, "jvplatform_ipc_helper: bad arguments\n");
  return 2;
}

int serveDde(const std::string& service) {
  jv::DdeServer server({
      .connect = [](const std::string&, const std::string& topic) { return topic != "Refused"; },
      .request = [](const std::string&, const std::string& topic,
                    const std::string& item) -> std::optional<std::string> {
        if (item == "TIMER") return "2700";
        if (item == "topic") return topic;
        return std::nullopt;
      },
      .execute =
          [](const std::string&, const std::string& topic, const std::string& command) {
            say("execute " + topic + " " + command);
            return !command.empty() && command.front() == '[';
          },
  });
  if (!server.registerService(service)) return 1;
  say("ready");
  for (;;) {
    pollfd ready{server.fd(), POLLIN, 0};
    ::poll(&ready, 1, -1);
    server.dispatch();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string name = argv[2];
  for (int i = 0; i < 8; ++i) std::thread(stay).detach();

  if (command == "mutex-hold") {
    jv::NamedMutex mutex(name);
    mutex.lock();
    say("held");
    stay();
  }
  if (command == "semaphore-hold" && argc == 6) {
    jv::NamedSemaphore semaphore(name, std::atoi(argv[3]), std::atoi(argv[4]));
    for (int i = std::atoi(argv[5]); i > 0; --i) semaphore.wait();
    say("held");
    stay();
  }
  if (command == "semaphore-release" && argc == 5) {
    jv::NamedSemaphore semaphore(name, std::atoi(argv[3]), std::atoi(argv[4]));
    std::optional<int> before = semaphore.release();
    say(before ? std::to_string(*before) : "full");
    return 0;
  }
  if (command == "event-wait" && argc == 4) {
    auto reset = std::strcmp(argv[3], "manual") == 0 ? jv::NamedEvent::Reset::Manual
                                                     : jv::NamedEvent::Reset::Auto;
    jv::NamedEvent event(name, reset, false);
    say("waiting");
    return event.wait(std::chrono::seconds(60)) ? 0 : 1;
  }
  if (command == "block-create" && argc == 4) {
    std::unique_ptr<jv::SharedBlock> block = jv::SharedBlock::create(name, 4096);
    if (!block) return 1;
    std::strcpy(static_cast<char*>(block->data()), argv[3]);
    say("ready");
    stay();
  }
  if (command == "window-serve") {
    std::unique_ptr<jv::WindowEndpoint> window = jv::WindowEndpoint::serve(name);
    if (!window) return 1;
    say("ready");
    stay();
  }
  if (command == "window-post" && argc == 6) {
    jv::WindowMessage message{static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 0)),
                              std::strtoull(argv[4], nullptr, 0),
                              std::strtoll(argv[5], nullptr, 0)};
    return jv::WindowEndpoint::post(name, message) ? 0 : 1;
  }
  if (command == "dde-serve") return serveDde(name);
  return usage();
}
