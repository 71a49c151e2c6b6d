// The proxy host as the browser drives it: started from the build's folder in a data root of
// its own without an install path, it registers the plug-ins, says it runs, and ends on the
// close command with its death event, or by itself once the browsers it saw are gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "HostStatus.h"
#include "IpcTestSupport.h"
#include "LoopbackClient.h"
#include "NamedEvent.h"
#include "PeerServer.h"
#include "PluginRecordFunctions.h"
#include "ProxyHost.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "WindowEndpoint.h"

extern char** environ;

namespace {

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
  unsigned short port_ = FreeLoopbackPort();
};

TEST_F(ProxyHostProgram, CloseCommandEndsTheHostAndSetsTheDeathEvent) {
  EXPECT_EQ(queryHostStatus(), HostStatus::Stopped);
  startHost();
  ASSERT_TRUE(hostRunning());
  // A second host finds the first and leaves.
  pid_t first = pid_;
  startHost();
  EXPECT_EQ(waitExit(), 0);
  pid_ = first;
  EXPECT_EQ(queryHostStatus(), HostStatus::Running);

  // Without a site database every page leads to the product's page, which the proxy serves.
  std::string refused =
      LoopbackClient::exchange(port_, "GET http://www.example.test/ HTTP/1.0\r\n\r\n");
  EXPECT_NE(refused.find("Location: http://_miq/html/errjvbnf.htm\r\n"), std::string::npos)
      << refused;
  std::string page =
      LoopbackClient::exchange(port_, "GET http://_miq/html/errjvbnf.htm HTTP/1.0\r\n\r\n");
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
  int connection = LoopbackClient::connect(port_);
  EXPECT_GE(connection, 0) << "said running while a connection was refused";
  if (connection >= 0) ::close(connection);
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

  std::string refused = LoopbackClient::exchange(port_, "CONNECT other.test:443 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(refused.rfind("HTTP/1.0 403", 0), 0u) << refused;
  EXPECT_NE(refused.find("Tu ne peux pas"), std::string::npos) << refused;
  // The allowed host is not refused by the filter (the tunnel itself finds no such host).
  std::string allowed = LoopbackClient::exchange(port_, "CONNECT secure.test:443 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(allowed.find("Tu ne peux pas"), std::string::npos) << allowed;

  ASSERT_TRUE(jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0}));
  EXPECT_EQ(waitExit(), 0);
}

// The filter while the site database changes under the running host: a file cut short (to
// nothing or to half) refuses every page without ending the host, and pages pass again once
// it is written back; a database removed and made again, as the desk's rebuild does, decides
// the very next page.
TEST_F(ProxyHostProgram, PagesFollowTheDatabaseCutShortOrMadeAgain) {
  std::unique_ptr<PeerServer> nginx = PeerServer::nginx(root_.path() / "nginx");
  if (!nginx) GTEST_SKIP() << "nginx is not installed";
  jv::test::writeText((root_.path() / "nginx/www/index.html").string(), "<html>page</html>");
  const std::string port = std::to_string(nginx->port());
  const std::string byAddress = "http://127.0.0.1:" + port + "/";
  const std::string byName = "http://localhost:" + port + "/";
  const std::string folder = root_.file("db");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
  auto makeDatabase = [&](const std::string& allowedSite) {
    SitedbHandle db = SitedbCreateDatabase("Database");
    ASSERT_NE(db, -1);
    uint32_t record = 0;
    uint32_t kid = 0;
    EXPECT_EQ(SitedbAddSite(db, allowedSite.c_str(), nullptr, &record), 0);
    for (int i = 0; i < 40; ++i) {
      const std::string other = "http://site" + std::to_string(i) + ".test/";
      EXPECT_EQ(SitedbAddSite(db, other.c_str(), nullptr, &record), 0);
    }
    EXPECT_EQ(SitedbCreateUser(db, &kid), 0);
    EXPECT_EQ(SitedbSetActiveUser(db, kid), 0);
    SitedbCloseDatabase(db);
  };
  makeDatabase(byAddress);
  startHost();
  ASSERT_TRUE(hostRunning());
  // Refused: the filter's page; passed: nginx's page.
  auto refused = [&](const std::string& url) {
    std::string answer = LoopbackClient::exchange(port_, "GET " + url + " HTTP/1.0\r\n\r\n");
    EXPECT_FALSE(answer.empty()) << url << ": no answer";
    return answer.find("<html>page</html>") == std::string::npos;
  };
  auto eventuallyPasses = [&](const std::string& url) {
    for (int i = 0; i < 100 && refused(url); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !refused(url);
  };
  // Enough pages for the host to read the files often.
  for (int i = 0; i < 20; ++i) ASSERT_FALSE(refused(byAddress));
  EXPECT_TRUE(refused(byName));

  for (const char* name : {"user0000.jvx", "Database.jvx", "Database.jvs", "Database.jvw"}) {
    for (int keptHalves : {0, 1}) {
      SCOPED_TRACE(std::string(name) + (keptHalves == 0 ? " cut to nothing" : " cut to half"));
      const std::string path = folder + "/" + name;
      const std::string whole = jv::test::readText(path);
      std::filesystem::resize_file(path, whole.size() * keptHalves / 2);
      // The host reads the folder's note a moment after the cut.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (int i = 0; i < 5; ++i) EXPECT_TRUE(refused(byAddress));
      ASSERT_EQ(::kill(pid_, 0), 0) << "the host ended";
      jv::test::writeText(path, whole);
      EXPECT_TRUE(eventuallyPasses(byAddress));
    }
  }

  // The desk's rebuild with another allowed site: the next page is decided by it.
  ASSERT_EQ(SitedbDeleteDatabase("Database"), 0);
  makeDatabase(byName);
  EXPECT_FALSE(refused(byName));
  EXPECT_TRUE(refused(byAddress));

  ASSERT_TRUE(jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0}));
  EXPECT_EQ(waitExit(), 0);
}

}  // namespace
