// The proxy host as the browser drives it: started from the build's folder in a data root of
// its own without an install path, it registers the plug-ins, says it runs, and ends on the
// close command with its death event, or by itself once the browsers it saw are gone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "HostStatus.h"
#include "IpcTestSupport.h"
#include "NamedEvent.h"
#include "PluginRecordFunctions.h"
#include "ProxyHost.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "WindowEndpoint.h"

extern char** environ;

namespace {

// A port of the loopback that was free a moment ago.
int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Whether a connection to the loopback port is accepted.
bool connects(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return accepted;
}

// One request through the proxy on the loopback; the whole answer, empty when nothing answered.
std::string fetch(int port, const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval bound{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char piece[4096];
    ssize_t got;
    while ((got = ::read(fd, piece, sizeof piece)) > 0) answer.append(piece, got);
  }
  ::close(fd);
  return answer;
}

class ProxyHostProgram : public testing::Test {
 protected:
  ProxyHostProgram() {
    jv::test::writeText(root_.file("upmiq.ini"),
                        "[TCPIP]\nListenPort = " + std::to_string(port_) + "\n");
  }
  ~ProxyHostProgram() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void startHost(const char* argument = nullptr) {
    std::string program = std::string(JV_INSTALL_DIR) + "/jvproxy";
    char* argv[] = {program.data(), const_cast<char*>(argument), nullptr};
    ASSERT_EQ(::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
  }

  // Waits, within a bound, for the host to say it runs.
  bool hostRunning() {
    for (int i = 0; i < 500; ++i) {
      if (queryHostStatus() == HostStatus::Running) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  int waitExit() {
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Whether the host ends by itself within `bound`.
  bool endsWithin(std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  pid_t pid_ = -1;
  int port_ = freePort();
};

TEST_F(ProxyHostProgram, CloseCommandEndsTheHostAndSetsTheDeathEvent) {
  EXPECT_EQ(queryHostStatus(), HostStatus::Stopped);
  startHost();
  ASSERT_TRUE(hostRunning());
  // A second host finds the first and leaves at once.
  pid_t first = pid_;
  startHost();
  EXPECT_EQ(waitExit(), 0);
  pid_ = first;
  EXPECT_EQ(queryHostStatus(), HostStatus::Running);

  // Without a site database every page leads to the product's page, which the proxy serves.
  std::string refused = fetch(port_, "GET http://www.example.test/ HTTP/1.0\r\n\r\n");
  EXPECT_NE(refused.find("Location: http://_miq/html/errjvbnf.htm\r\n"), std::string::npos)
      << refused;
  std::string page = fetch(port_, "GET http://_miq/html/errjvbnf.htm HTTP/1.0\r\n\r\n");
  EXPECT_NE(page.find("HTTP/1.0 200"), std::string::npos) << page;
  EXPECT_NE(page.find("Liste des sites introuvable"), std::string::npos) << page;

  jv::NamedEvent death(ProxyHost::kDeathEvent, jv::NamedEvent::Reset::Manual, false);
  ASSERT_TRUE(jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0}));
  EXPECT_EQ(waitExit(), 0);
  EXPECT_TRUE(death.wait(std::chrono::milliseconds(0)));
  EXPECT_EQ(queryHostStatus(), HostStatus::Stopped);

  // The host registered both plug-ins, enabled, and kept its engine to this machine.
  for (const char* name : {"UPMIQDefault", "JoyvalePlugin"}) {
    MIQPluginRecord* record = MIQQueryRegisteredPlugin(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->enabled, 1) << name;
    MIQReleaseQueryPluginRegistration(record);
  }
  std::string settings = jv::test::readText(root_.file("upmiq.ini"));
  EXPECT_NE(settings.find("127.0.0.1"), std::string::npos) << settings;
}

// A browser holds a count of the browsers' semaphore while it runs. One that goes without a
// word (killed) leaves the host to see its count come back: it ends as on the close command.
// A host started before any browser waits for its command.
TEST_F(ProxyHostProgram, TheHostEndsOnceTheBrowsersItSawAreGone) {
  startHost();
  ASSERT_TRUE(hostRunning());
  jv::NamedEvent death(ProxyHost::kDeathEvent, jv::NamedEvent::Reset::Manual, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(queryHostStatus(), HostStatus::Running) << "no browser was there yet";
  {
    jv::test::Helper browser({"semaphore-hold", ProxyHost::kBrowserCount, "255", "255", "1"});
    ASSERT_EQ(browser.readLine(), "held");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(queryHostStatus(), HostStatus::Running) << "a browser is there";
  }
  EXPECT_TRUE(endsWithin(std::chrono::seconds(10))) << "the host outlived its browser";
  EXPECT_TRUE(death.wait(std::chrono::milliseconds(0)));
  EXPECT_EQ(queryHostStatus(), HostStatus::Stopped);
}

TEST_F(ProxyHostProgram, StatusSaysRunningOnlyOnceTheEngineAcceptsConnections) {
  startHost();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool starting = false;
  HostStatus status = HostStatus::Stopped;
  // Asked again and again from the moment the program starts, as a browser would.
  while (status != HostStatus::Running && std::chrono::steady_clock::now() < deadline) {
    status = queryHostStatus();
    if (status == HostStatus::Starting) starting = true;
  }
  ASSERT_EQ(status, HostStatus::Running);
  EXPECT_TRUE(connects(port_)) << "said running while a connection was refused";
  EXPECT_TRUE(starting) << "the window answers well before the engine listens";
  EXPECT_STREQ(hostStatusText(HostStatus::Starting), "starting");

  ASSERT_TRUE(jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0}));
  EXPECT_EQ(waitExit(), 0);
  EXPECT_EQ(queryHostStatus(), HostStatus::Stopped);
}

TEST_F(ProxyHostProgram, TunnelsOpenOnlyToAllowedHttpsHosts) {
  std::string folder = root_.file("db");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
  SitedbHandle db = SitedbCreateDatabase("Database");
  ASSERT_NE(db, -1);
  uint32_t record = 0;
  uint32_t kid = 0;
  EXPECT_EQ(SitedbAddSite(db, "https://secure.test/", nullptr, &record), 0);
  EXPECT_EQ(SitedbCreateUser(db, &kid), 0);
  EXPECT_EQ(SitedbSetActiveUser(db, kid), 0);
  SitedbCloseDatabase(db);
  startHost();
  ASSERT_TRUE(hostRunning());

  std::string refused = fetch(port_, "CONNECT other.test:443 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(refused.rfind("HTTP/1.0 403", 0), 0u) << refused;
  EXPECT_NE(refused.find("Tu ne peux pas"), std::string::npos) << refused;
  // The allowed host is not refused by the filter (the tunnel itself finds no such host).
  std::string allowed = fetch(port_, "CONNECT secure.test:443 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(allowed.find("Tu ne peux pas"), std::string::npos) << allowed;

  ASSERT_TRUE(jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0}));
  EXPECT_EQ(waitExit(), 0);
}

}  // namespace
