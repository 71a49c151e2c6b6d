#include "ChildProxy.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostStatus.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

extern char** environ;

namespace {

constexpr auto kStep = std::chrono::milliseconds(20);
constexpr int kSteps = 1000;

}  // namespace

ChildProxy::ChildProxy() : port_(FreeLoopbackPort()) {}

ChildProxy::~ChildProxy() {
  if (pid_ > 0 && close() < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ChildProxy::start(const std::vector<Site>& sites, const std::string& settings) {
  if (!prepare(sites, settings)) return false;
  spawn();
  return running();
}

bool ChildProxy::prepare(const std::vector<Site>& sites, const std::string& settings) {
  jv::test::writeText(root_.file("upmiq.ini"),
                      "[TCPIP]\nListenPort = " + std::to_string(port_) + "\n" + settings);
  std::string folder = root_.file("db");
  std::filesystem::create_directories(folder);
  if (SitedbSetDatabasePath(folder.c_str()) != 0) return false;
  SitedbHandle db = SitedbCreateDatabase("Database");
  if (db == -1) return false;
  bool written = true;
  for (const Site& site : sites) {
    uint32_t record = 0;
    written = written && SitedbAddSite(db, site.url.c_str(), &site.settings, &record) == 0;
  }
  uint32_t child = 0;
  written = written && SitedbCreateUser(db, &child) == 0 && SitedbSetActiveUser(db, child) == 0;
  SitedbCloseDatabase(db);
  return written;
}

void ChildProxy::spawn() {
  std::string program = std::string(JV_INSTALL_DIR) + "/jvproxy";
  char* argv[] = {program.data(), nullptr};
  if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
}

bool ChildProxy::running() const {
  for (int i = 0; i < kSteps; ++i) {
    if (queryHostStatus() == HostStatus::Running) return true;
    // A host that ended does not come back; it is left for close() to collect.
    siginfo_t ended{};
    if (pid_ <= 0 || ::waitid(P_PID, pid_, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        ended.si_pid != 0) {
      return false;
    }
    std::this_thread::sleep_for(kStep);
  }
  return false;
}

int ChildProxy::close() {
  if (pid_ <= 0) return -1;
  jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  int status = 0;
  for (int i = 0; i < kSteps; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(kStep);
  }
  return -1;
}

long ChildProxy::residentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string word;
  while (status >> word) {
    if (word != "VmRSS:") continue;
    long kib = 0;
    status >> kib;
    return kib;
  }
  return 0;
}
