#include "ProxyHostProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "HostStatus.h"
#include "LoopbackClient.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kPoll{20};
constexpr int kStartPolls = 500;
constexpr int kEndPolls = 250;

bool accepts(unsigned short port) {
  int fd = LoopbackClient::connect(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

}  // namespace

ProxyHostProcess::~ProxyHostProcess() {
  if (pid_ <= 0) return;
  jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  int status = 0;
  for (int i = 0; i < kEndPolls && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(kPoll);
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

bool ProxyHostProcess::start(bool adult, unsigned short port) {
  std::string program = std::string(JV_INSTALL_DIR) + "/jvproxy";
  std::string adultSwitch = "/a";
  char* argv[] = {program.data(), adult ? adultSwitch.data() : nullptr, nullptr};
  if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  for (int i = 0; i < kStartPolls; ++i) {
    // Running means listening.
    if (queryHostStatus() == HostStatus::Running) return accepts(port);
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}
