/*
 * Runs the proxy host and a headless browser as child processes of a test, and exchanges raw bytes
 * with a loopback port. A host counts as started once it reports itself running and its port
 * accepts; on destruction it is asked to close before it is killed. Browser runs leave their
 * output in files in the folder, so what is read back tells of the latest run.
 */
#include "ProxyRoad.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "HostStatus.h"
#include "ProxyHost.h"
#include "ScratchDir.h"
#include "WindowEndpoint.h"

extern char** environ;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

int ConnectToLoopback(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool AcceptsOnLoopback(unsigned short port) {
  int fd = ConnectToLoopback(port);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string ExchangeOnLoopback(unsigned short port, std::string_view request) {
  int fd = ConnectToLoopback(port);
  if (fd < 0) return {};
  // Bounds each read, not the whole exchange: ten seconds of silence end the loop, and what came
  // so far is returned.
  timeval bound{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  std::string answer;
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(request.size())) {
    char piece[4096];
    ssize_t got;
    while ((got = ::read(fd, piece, sizeof piece)) > 0) answer.append(piece, got);
  }
  ::close(fd);
  return answer;
}

ProxyHostProcess::ProxyHostProcess(bool adult, unsigned short port) {
  std::string program = std::string(JV_INSTALL_DIR) + "/jvproxy";
  std::string adultSwitch = "/a";
  // Outside adult mode the first nullptr already ends the argument list.
  char* argv[] = {program.data(), adult ? adultSwitch.data() : nullptr, nullptr};
  if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    pid_ = -1;
    return;
  }
  // 500 tries 20 ms apart give the host about ten seconds, plus the time of the checks; after that
  // started() stays false.
  for (int i = 0; i < 500 && !started_; ++i) {
    started_ = queryHostStatus() == HostStatus::Running && AcceptsOnLoopback(port);
    if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProxyHostProcess::~ProxyHostProcess() {
  if (pid_ <= 0) return;
  jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  int status = 0;
  // Waits about five seconds (250 times 20 ms). Once waitpid has reaped the child, the next call
  // fails with -1 instead of 0, so the kill below is skipped for a pid that is no longer ours.
  for (int i = 0; i < 250 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

bool HeadlessChromium::Installed() {
  return ::access(kChromium, X_OK) == 0;
}

int HeadlessChromium::run(std::vector<std::string> argv) {
  // A run cut off after 90 seconds ends with a non-zero code, which dom() turns into an empty
  // string.
  argv.insert(argv.begin(), {ChildProcess::find("timeout"), "90"});
  std::filesystem::remove(folder_ / "err.txt");
  ChildProcess child(argv, folder_ / "out.txt", folder_ / "err.txt");
  return child.wait();
}

std::string HeadlessChromium::output() const {
  return jv::test::readText((folder_ / "out.txt").string());
}

std::string HeadlessChromium::errors() const {
  return jv::test::readText((folder_ / "err.txt").string());
}

std::string HeadlessChromium::dom(const std::string& url, unsigned short proxyPort) {
  std::filesystem::path profile = folder_ / ("profile" + std::to_string(++runs_));
  // Chromium by default goes round a proxy for loopback hosts; the bypass list here takes that
  // exception away, so that pages of a loopback origin pass through the proxy too.
  int code = run({kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--user-data-dir=" + profile.string(),
                  "--proxy-server=http://127.0.0.1:" + std::to_string(proxyPort),
                  "--proxy-bypass-list=<-loopback>", "--dump-dom", url});
  std::filesystem::remove_all(profile);
  return code == 0 ? output() : std::string();
}
