/*
 * Runs a jvproxy process for a test on settings and a site database written beforehand in the
 * scratch root. Preparing comes before spawning, and the waits for the host to run or to end are
 * polls with a shared bound. The process pointer is the state the methods share: empty before
 * spawning and again after closing.
 */
#include "ChildProxy.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostStatus.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

namespace {

constexpr auto kStep = std::chrono::milliseconds(20);
// With kStep this bounds the sleeping in one wait: 1000 steps of 20 ms, so 20 seconds.
constexpr int kSteps = 1000;

}  // namespace

ChildProxy::ChildProxy() : port_(FreeLoopbackPort()) {}

ChildProxy::~ChildProxy() {
  if (process_) close();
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
    // After one failure the && skips the later calls, yet control still reaches the close of the
    // database below.
    written = written && SitedbAddSite(db, site.url.c_str(), &site.settings, &record) == 0;
  }
  uint32_t child = 0;
  written = written && SitedbCreateUser(db, &child) == 0 && SitedbSetActiveUser(db, child) == 0;
  SitedbCloseDatabase(db);
  return written;
}

void ChildProxy::spawn() {
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{std::string(JV_INSTALL_DIR) + "/jvproxy"}, "/dev/null", "/dev/null");
}

bool ChildProxy::running() const {
  // A host that ended does not come back.
  for (int i = 0; i < kSteps && process_ && process_->running(); ++i) {
    if (queryHostStatus() == HostStatus::Running) return true;
    std::this_thread::sleep_for(kStep);
  }
  return false;
}

int ChildProxy::close() {
  if (!process_) return -1;
  jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  for (int i = 0; i < kSteps && process_->running(); ++i) std::this_thread::sleep_for(kStep);
  // wait() is called only once the process has ended, so it cannot hang here; -1 stands for a host
  // still running after the last step.
  const int status = process_->running() ? -1 : process_->wait();
  // Ends the group, the host with it when the close command did not.
  process_.reset();
  return status;
}

long ChildProxy::residentKiB() const {
  if (!process_) return 0;
  std::ifstream status("/proc/" + std::to_string(process_->pid()) + "/status");
  std::string word;
  while (status >> word) {
    // The number follows its label as the next word: "VmRSS: 5124 kB" gives 5124. A file that does
    // not open skips the loop and gives 0.
    if (word != "VmRSS:") continue;
    long kib = 0;
    status >> kib;
    return kib;
  }
  return 0;
}
