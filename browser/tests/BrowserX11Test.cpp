// jbrowser on the test X server, with a fake desk serving the IPC channel "Joyvale": the web
// time the desk gives, addresses opened by DDE, the proxy host it starts and stops, and the
// error pages. A screenshot of a browser with its clock is saved in
// <build>/screenshots/jbrowser.png for review.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "DdeClient.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "WindowControl.h"
#include "WindowEndpoint.h"
#include "jbrshelp.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace jv {
namespace {

// What the fake desk answers and what it was told.
std::atomic<uint32_t> deskReply{600};
std::atomic<int> closedReports{0};

int deskCallback(int code, void* data, int) {
  if (code == IpcTimeLeft) {
    uint32_t reply = deskReply;
    std::memcpy(data, &reply, sizeof reply);
    return sizeof reply;
  }
  if (code == IpcBrowserClosed) ++closedReports;
  return 0;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds patience = 60s) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class BrowserX11 : public testing::Test {
 protected:
  void SetUp() override {
    control_ = WindowControl::create();
    if (!control_->available()) GTEST_SKIP() << "no X display";
    ::setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    fs::create_directory_symlink(JV_INSTALL_DIR, root_.path() / "JVC");
    // A port nobody serves but the proxy host started for this test.
    test::writeText(root_.file("upmiq.ini"), "[TCPIP]\nListenPort = 18731\n");
    closedReports = 0;
    ASSERT_EQ(IpcServerListen(deskCallback, "Joyvale", &desk_, 256), IpcListenOk);
  }

  void TearDown() override {
    browsers_.clear();
    if (desk_) IpcServerShutdown(desk_);
    if (WindowEndpoint::exists(ProxyHost::kWindowClass)) {
      WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
      eventually([] { return !WindowEndpoint::exists(ProxyHost::kWindowClass); }, 10s);
    }
    ::unsetenv("JOYVALE_ROOT");
    ::unsetenv("JV_BROWSER_TICK_MS");
  }

  ChildProcess& startBrowser(std::vector<std::string> switches = {"/o"}) {
    std::vector<std::string> argv{std::string(JV_INSTALL_DIR) + "/jbrowser"};
    argv.insert(argv.end(), switches.begin(), switches.end());
    int n = static_cast<int>(browsers_.size());
    browsers_.push_back(std::make_unique<ChildProcess>(
        argv, root_.path() / ("browser" + std::to_string(n) + ".out"),
        root_.path() / ("browser" + std::to_string(n) + ".err")));
    return *browsers_.back();
  }

  // Titles of the browser windows on the display.
  std::vector<ClientWindow> browserWindows() {
    std::vector<ClientWindow> found;
    for (const ClientWindow& window : control_->clientWindows()) {
      if (window.title.ends_with("Navigateur de Joyvale")) found.push_back(window);
    }
    return found;
  }

  bool showsTitle(const std::string& title) {
    return eventually([&] {
      for (const ClientWindow& window : browserWindows()) {
        if (window.title == title + " - Navigateur de Joyvale") return true;
      }
      return false;
    });
  }

  void open(const std::string& address) {
    std::unique_ptr<DdeClient> client;
    ASSERT_TRUE(
        eventually([&] { return (client = DdeClient::connect("JBROWSER", "System")) != nullptr; }));
    EXPECT_TRUE(client->execute("[open(\"" + address + "\")]"));
  }

  std::string page(const char* name) const {
    return "file://" + (root_.path() / "JVC/html" / name).string();
  }

  test::ScratchDir root_;
  std::unique_ptr<WindowControl> control_;
  IpcHandle desk_ = nullptr;
  std::vector<std::unique_ptr<ChildProcess>> browsers_;
};

TEST_F(BrowserX11, DdeOpenShowsThePageBesideTheClock) {
  deskReply = 600;
  startBrowser();
  open(page("accueil.htm"));
  ASSERT_TRUE(showsTitle("Bienvenue sur Internet"));
  EXPECT_TRUE(WindowEndpoint::exists(ProxyHost::kWindowClass))
      << "the first browser starts the host";
  std::this_thread::sleep_for(1s);  // the page painted
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  fs::create_directories(fs::path(JV_BUILD_DIR) / "screenshots");
  EXPECT_TRUE(shot.save(
      QString::fromStdString((fs::path(JV_BUILD_DIR) / "screenshots" / "jbrowser.png").string())));
}

TEST_F(BrowserX11, NoTimeLeftShowsTheTimeUpPageForEveryAddress) {
  deskReply = 0;
  startBrowser({});
  ASSERT_TRUE(showsTitle("Joyvale - Temps écoulé"));
  open(page("accueil.htm"));
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(showsTitle("Joyvale - Temps écoulé"));
}

TEST_F(BrowserX11, TheLastMinuteEndsOnTheFastClock) {
  deskReply = 1;
  ::setenv("JV_BROWSER_TICK_MS", "50", 1);  // the minute lasts 3 s
  startBrowser();
  open(page("accueil.htm"));
  ASSERT_TRUE(showsTitle("Joyvale - Temps écoulé"));
}

TEST_F(BrowserX11, ProxyGoneShowsItsPageAndTheLastBrowserStopsTheHost) {
  deskReply = 600;
  ChildProcess& first = startBrowser();
  ASSERT_TRUE(eventually([&] { return browserWindows().size() == 1; }));
  ASSERT_TRUE(eventually([] { return WindowEndpoint::exists(ProxyHost::kWindowClass); }));
  int firstPid = browserWindows()[0].pid;
  startBrowser();
  ASSERT_TRUE(eventually([&] { return browserWindows().size() == 2; }));
  for (const ClientWindow& window : browserWindows()) {
    if (window.pid != firstPid) ::kill(window.pid, SIGKILL);  // its count comes back
  }
  ASSERT_TRUE(eventually([&] { return browserWindows().size() == 1; }));
  EXPECT_TRUE(WindowEndpoint::exists(ProxyHost::kWindowClass)) << "one browser still runs";
  WindowEndpoint::post(ProxyHost::kWindowClass,
                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  ASSERT_TRUE(eventually([] { return !WindowEndpoint::exists(ProxyHost::kWindowClass); }));
  open("http://127.0.0.1:18732/page.html");
  ASSERT_TRUE(showsTitle("Joyvale - Internet indisponible"))
      << browserWindows()[0].title << test::readText(root_.file("browser0.err"));
  control_->close(browserWindows()[0].id);
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(closedReports, 1) << "the last browser tells the desk";
}

// Pages of nginx through the real proxy host and filter, for a child whose sites are
// 127.0.0.1's /kid/ (scripts blocked), and over HTTPS 127.0.0.1 (nginx) and a port where no
// server listens.
TEST_F(BrowserX11, ThroughTheFilterOnlyTheChildsSites) {
  std::unique_ptr<PeerServer> nginx = PeerServer::nginx(root_.path() / "nginx");
  if (!nginx) GTEST_SKIP() << "nginx is not installed";
  for (const char* folder : {"kid", "other"}) {
    fs::create_directories(root_.path() / "nginx/www" / folder);
    test::writeText((root_.path() / "nginx/www" / folder / "page.html").string(),
                    "<html><head><title>START</title></head><body><p>Page du site</p>"
                    "<script>document.title='RAN'</script></body></html>\n");
  }
  std::string origin = "127.0.0.1:" + std::to_string(nginx->port());
  std::string folder = root_.file("db");
  fs::create_directories(folder);
  ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
  SitedbHandle db = SitedbCreateDatabase("Database");
  ASSERT_NE(db, -1);
  SiteData scriptsBlocked{1, 0, 1, 1, 1, 0}, open{1, 0, 0, 0, 0, 0};
  uint32_t kid = 0, secure = 0, down = 0, child = 0, other = 0;
  ASSERT_EQ(SitedbAddSite(db, ("http://" + origin + "/kid/").c_str(), &scriptsBlocked, &kid), 0);
  ASSERT_EQ(SitedbAddSite(db, ("https://" + origin + "/").c_str(), &open, &secure), 0);
  ASSERT_EQ(SitedbAddSite(db, "https://127.0.0.1:18733/", &open, &down), 0);
  ASSERT_EQ(SitedbCreateUser(db, &child), 0);
  ASSERT_EQ(SitedbCreateUser(db, &other), 0);
  ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
  SitedbCloseDatabase(db);

  deskReply = 600;
  startBrowser();
  ASSERT_TRUE(eventually([] { return WindowEndpoint::exists(ProxyHost::kWindowClass); }));
  this->open("http://" + origin + "/kid/page.html");
  ASSERT_TRUE(showsTitle("START")) << "the allowed page, its script blocked";
  this->open("http://" + origin + "/other/page.html");
  EXPECT_TRUE(showsTitle("Joyvale - Page interdite"));
  this->open("https://localhost:" + std::to_string(nginx->port()) + "/");
  EXPECT_TRUE(showsTitle("Joyvale - Page interdite")) << "a refused tunnel";
  this->open("https://127.0.0.1:18733/");
  EXPECT_TRUE(showsTitle("Joyvale - Site injoignable")) << "an allowed host that is down";
}

}  // namespace
}  // namespace jv
