#include "ProxyHostProcess.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "HostStatus.h"
#include "LoopbackClient.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

namespace {

constexpr std::chrono::milliseconds kPoll{20};
// Up to 30 s: a loaded machine starts the host slowly, and a started one answers at once.
constexpr int kStartPolls = 1500;
constexpr int kEndPolls = 250;

bool accepts(unsigned short port) {
  int fd = LoopbackClient::connect(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

}  // namespace

ProxyHostProcess::ProxyHostProcess() = default;

ProxyHostProcess::~ProxyHostProcess() {
  if (!process_) return;
  jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  for (int i = 0; i < kEndPolls && process_->running(); ++i) std::this_thread::sleep_for(kPoll);
  // Ends the group, killing the program if the close command did not.
  process_.reset();
}

bool ProxyHostProcess::start(bool adult, unsigned short port) {
  std::vector<std::string> argv{std::string(JV_INSTALL_DIR) + "/jvproxy"};
  if (adult) argv.push_back("/a");
  process_ = std::make_unique<ChildProcess>(argv, "/dev/null", "/dev/null");
  for (int i = 0; i < kStartPolls && process_->running(); ++i) {
    // Running means listening.
    if (queryHostStatus() == HostStatus::Running) return accepts(port);
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}
