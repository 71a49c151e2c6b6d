// jbrowser on the test X server, with a fake desk serving the IPC channel "Joyvale": the web
// time the desk gives, addresses opened by DDE, the proxy host it starts and stops, and the
// error pages. Screenshots of a browser with its clock and of a page showing a picture of
// another site are saved in <build>/screenshots/ (jbrowser.png,
// jbrowser-picture-of-another-site.png) for review.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "BrowserX11Fixture.h"
#include "HostStatus.h"
#include "NamedEvent.h"
#include "PeerServer.h"
#include "RawOrigin.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace jv {
namespace {

// An open without an address, as the desk sends for its start page, shows the browser's own.
TEST_F(BrowserX11, DdeOpenOfNoAddressShowsTheStartPageBesideTheClock) {
  deskReply = 600;
  startBrowser();
  open("");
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

// A page that opens a second window: two frames of one browser, one clock. The minute of a
// desk reply of 1 lasts 18 s on the short tick.
TEST_F(BrowserX11, EveryFrameShowsTheTimeUpPageWhenTheLastMinuteEnds) {
  deskReply = 1;
  ::setenv("JV_BROWSER_TICK_MS", "300", 1);
  writePage("second.html", "<html><head><title>SECOND</title></head><body>2</body></html>\n");
  const std::string first =
      writePage("first.html",
                "<html><head><title>FIRST</title></head><body>1"
                "<script>window.open('second.html')</script></body></html>\n");
  startBrowser();
  open(first);
  ASSERT_TRUE(eventually([&] {
    return windowsTitled("FIRST") == 1 && windowsTitled("SECOND") == 1;
  })) << "both frames before the minute ends";
  EXPECT_TRUE(eventually([&] { return windowsTitled("Joyvale - Temps écoulé") == 2; }, 30s))
      << "every frame";
}

TEST_F(BrowserX11, ProxyGoneShowsItsPageAndTheLastBrowserStopsTheHost) {
  deskReply = 600;
  ChildProcess& first = startBrowser();
  const int firstPid = waitForBrowserWindows(1)[0].pid;
  ASSERT_TRUE(eventually([] { return WindowEndpoint::exists(ProxyHost::kWindowClass); }));
  startBrowser();
  for (const ClientWindow& window : waitForBrowserWindows(2)) {
    if (window.pid != firstPid) ::kill(window.pid, SIGKILL);  // its count comes back
  }
  ASSERT_TRUE(eventually([&] { return browserWindows().size() == 1; }));
  EXPECT_TRUE(WindowEndpoint::exists(ProxyHost::kWindowClass)) << "one browser still runs";
  WindowEndpoint::post(ProxyHost::kWindowClass,
                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  ASSERT_TRUE(eventually([] { return !WindowEndpoint::exists(ProxyHost::kWindowClass); }));
  open("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/page.html");
  ASSERT_TRUE(showsTitle("Joyvale - Internet indisponible"))
      << shownBrowser().title << test::readText(root_.file("browser0.err"));
  control_->close(shownBrowser().id);
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(closedReports, 1) << "the last browser tells the desk"
                              << test::readText(root_.file("browser0.err"));
}

// A browser killed while its page is open leaves no proxy host behind; one the session ends
// closes as its quit button does: the desk hears of the time used and the host stops.
TEST_F(BrowserX11, TheHostEndsWithItsBrowserHoweverTheBrowserEnds) {
  deskReply = 600;
  for (int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    closedReports = 0;
    ChildProcess& browser = startBrowser();
    open(page("accueil.htm"));
    ASSERT_TRUE(showsTitle("Bienvenue sur Internet"));
    ASSERT_TRUE(eventually([] { return queryHostStatus() == HostStatus::Running; }));
    ::kill(waitForBrowserWindows(1)[0].pid, signal);
    EXPECT_EQ(browser.wait(), signal == SIGKILL ? 128 + SIGKILL : 0);
    // The host's shutdown may wait up to 10 s for its server thread: beyond that it outlived.
    EXPECT_TRUE(eventually([] { return !WindowEndpoint::exists(ProxyHost::kWindowClass); }, 30s))
        << "the host outlived its browser";
    EXPECT_EQ(closedReports, signal == SIGTERM ? 1 : 0);
  }
}

// A host that is shutting down (its stopping event set, its window still there) when a browser
// starts: the browser waits for its death, then for its window to go, and starts a new host.
TEST_F(BrowserX11, ABrowserStartedWhileTheHostStopsGetsANewOne) {
  std::unique_ptr<WindowEndpoint> dying = WindowEndpoint::serve(ProxyHost::kWindowClass);
  ASSERT_TRUE(dying);
  NamedEvent stopping(ProxyHost::kStoppingEvent, NamedEvent::Reset::Manual, false);
  NamedEvent death(ProxyHost::kDeathEvent, NamedEvent::Reset::Manual, false);
  death.reset();
  stopping.set();
  ASSERT_EQ(queryHostStatus(), HostStatus::Stopping);
  deskReply = 600;
  startBrowser();
  std::this_thread::sleep_for(2s);
  // As the host ends: its death event, then, a moment later, its window.
  death.set();
  std::this_thread::sleep_for(300ms);
  dying.reset();
  EXPECT_TRUE(eventually([] { return queryHostStatus() == HostStatus::Running; }))
      << test::readText(root_.file("browser0.err"));
  EXPECT_TRUE(eventually([&] { return browserWindows().size() == 1; }));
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
  SitedbHandle db = createDatabase();
  ASSERT_NE(db, -1);
  SiteData scriptsBlocked{1, 0, 1, 1, 1, 0}, open{1, 0, 0, 0, 0, 0};
  const std::string downOrigin = "https://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
  uint32_t kid = 0, secure = 0, down = 0, child = 0, other = 0;
  ASSERT_EQ(SitedbAddSite(db, ("http://" + origin + "/kid/").c_str(), &scriptsBlocked, &kid), 0);
  ASSERT_EQ(SitedbAddSite(db, ("https://" + origin + "/").c_str(), &open, &secure), 0);
  ASSERT_EQ(SitedbAddSite(db, downOrigin.c_str(), &open, &down), 0);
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
  this->open(downOrigin);
  EXPECT_TRUE(showsTitle("Joyvale - Site injoignable")) << "an allowed host that is down";
}

// The browser marks what it asks for: a picture of a site the child may not visit shows in an
// allowed page, while a document of that site is refused whatever its type. The sites' host
// names lead through the proxy host to an origin that stands as its upstream proxy: no loopback
// host, where Chromium would mark its requests itself.
TEST_F(BrowserX11, PicturesOfOtherSitesShowWhereTheirDocumentsAreRefused) {
  RawOrigin origin;
  origin.answer(
      "/page.html",
      "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><head><title>START"
      "</title></head><body><p>Une image d'un autre site :</p><img "
      "src=\"http://other.example/pic.png\" width=\"160\" height=\"160\" "
      "onload=\"document.title='VU'\" onerror=\"document.title='PAS VU'\"></body></html>");
  origin.answer("/pic.png",
                "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\n" +
                    std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02"
                                "\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c"
                                "c\xf8\xcf\xc0\0"
                                "\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae"
                                "B`\x82",
                                69));
  origin.answer("/notes.txt", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNotes secretes");
  test::writeText(root_.file("upmiq.ini"),
                  "[TCPIP]\nListenPort = " + std::to_string(FreeLoopbackPort()) +
                      "\nProxy = 127.0.0.1\nProxyPort = " + std::to_string(origin.port()) +
                      "\nProxyEnabled = 1\n");
  SitedbHandle db = createDatabase();
  ASSERT_NE(db, -1);
  SiteData open{1, 0, 0, 0, 0, 0};
  uint32_t site = 0, other = 0, child = 0;
  ASSERT_EQ(SitedbAddSite(db, "http://open.example/", &open, &site), 0);
  ASSERT_EQ(SitedbAddSite(db, "http://other.example/", &open, &other), 0);
  ASSERT_EQ(SitedbCreateUser(db, &child), 0);
  ASSERT_EQ(SitedbAllowSiteForUser(db, child, other, 0), 0);
  ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
  SitedbCloseDatabase(db);

  deskReply = 600;
  startBrowser();
  this->open("http://open.example/page.html");
  EXPECT_TRUE(showsTitle("VU")) << test::readText(root_.file("browser0.err"));
  std::this_thread::sleep_for(1s);  // the picture painted
  fs::create_directories(fs::path(JV_BUILD_DIR) / "screenshots");
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QString::fromStdString(
      (fs::path(JV_BUILD_DIR) / "screenshots" / "jbrowser-picture-of-another-site.png").string())));
  std::string page = origin.requestFor("/page.html");
  EXPECT_NE(page.find("Sec-Fetch-Dest: document\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("Sec-Fetch-Mode: navigate\r\n"), std::string::npos) << page;
  std::string picture = origin.requestFor("/pic.png");
  EXPECT_NE(picture.find("Sec-Fetch-Dest: image\r\n"), std::string::npos) << picture;
  this->open("http://other.example/notes.txt");
  EXPECT_TRUE(showsTitle("Joyvale - Page interdite"));
}

// Sites of nginx over TLS, which the proxy sees only as tunnels: the page view itself
// follows their scripts setting. /quiet/ blocks scripts, /lively/ allows them.
class SecureSites : public BrowserX11 {
 protected:
  void SetUp() override {
    BrowserX11::SetUp();
    if (IsSkipped()) return;
    nginx_ = PeerServer::nginxTls(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx or openssl is not installed";
    origin_ = "https://127.0.0.1:" + std::to_string(nginx_->port());
    SitedbHandle db = createDatabase();
    ASSERT_NE(db, -1);
    SiteData scriptsBlocked{1, 0, 0, 1, 0, 0}, scriptsAllowed{1, 0, 0, 0, 0, 0};
    uint32_t quiet = 0, lively = 0, child = 0;
    ASSERT_EQ(SitedbAddSite(db, (origin_ + "/quiet/").c_str(), &scriptsBlocked, &quiet), 0);
    ASSERT_EQ(SitedbAddSite(db, (origin_ + "/lively/").c_str(), &scriptsAllowed, &lively), 0);
    ASSERT_EQ(SitedbCreateUser(db, &child), 0);
    ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
    SitedbCloseDatabase(db);
    TrustCertificate(root_.path() / "nginx/cert.pem");
    deskReply = 600;
  }

  // The test's certificate, trusted as a family adds one: in the certificate store of the
  // user (a home of the test's own), since the browser takes no switch to skip the check.
  void TrustCertificate(const fs::path& certificate) {
    const std::string certutil = ChildProcess::find("certutil");
    if (certutil.empty()) GTEST_SKIP() << "certutil is not installed";
    const std::string store = "sql:" + (root_.path() / "home/.pki/nssdb").string();
    fs::create_directories(root_.path() / "home/.pki/nssdb");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{certutil, "-d", store, "-N", "--empty-password"},
          std::vector<std::string>{certutil, "-d", store, "-A", "-n", "nginx", "-t", "C,,", "-i",
                                   certificate.string()}}) {
      ChildProcess run(command, root_.path() / "certutil.out", root_.path() / "certutil.err");
      ASSERT_EQ(run.wait(), 0) << test::readText(root_.file("certutil.err"));
    }
  }

  void serve(const std::string& path, const std::string& html) {
    fs::create_directories((root_.path() / "nginx/www" / path).parent_path());
    test::writeText((root_.path() / "nginx/www" / path).string(), html);
  }

  std::unique_ptr<PeerServer> nginx_;
  std::string origin_;
  test::ScopedEnv home_{"HOME", (root_.path() / "home").string()};
};

TEST_F(SecureSites, ScriptsRunOnlyWhereTheSiteAllowsThem) {
  const std::string page =
      "<html><head><title>START</title></head><body><p>Page</p>"
      "<script>document.title='RAN'</script></body></html>\n";
  serve("quiet/page.html", page);
  serve("lively/page.html", page);
  startBrowser();
  open(origin_ + "/quiet/page.html");
  ASSERT_TRUE(showsTitle("START")) << test::readText(root_.file("browser0.err"));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(windowsTitled("RAN"), 0u) << "no script on the quiet site";
  open(origin_ + "/lively/page.html");
  EXPECT_TRUE(showsTitle("RAN")) << "the lively site's script";
}

// A STUN server on loopback that counts what it receives; the page asks WebRTC to gather its
// addresses through it, which only goes past the proxy.
TEST_F(SecureSites, WebRtcCannotReachALoopbackStunServer) {
  int stun = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(stun, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(stun, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(stun, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  serve("lively/stun.html",
        "<html><head><title>START</title></head><body><script>\n"
        "const pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:" +
            port +
            "'}]});\n"
            "pc.createDataChannel('talk');\n"
            "pc.onicegatheringstatechange = () => {\n"
            "  if (pc.iceGatheringState === 'complete') document.title = 'GATHERED';\n"
            "};\n"
            "pc.createOffer().then(offer => pc.setLocalDescription(offer));\n"
            "document.title = 'ASKED';\n"
            "</script></body></html>\n");
  startBrowser();
  open(origin_ + "/lively/stun.html");
  ASSERT_TRUE(eventually([&] { return windowsTitled("ASKED") + windowsTitled("GATHERED") == 1; }))
      << "the page's script runs";
  char datagram[1500];
  auto heard = [&] { return ::recv(stun, datagram, sizeof datagram, 0) > 0; };
  bool received = false;
  // Gathering ends within seconds, whether or not it found a way out.
  eventually(
      [&] {
        received = received || heard();
        return windowsTitled("GATHERED") == 1;
      },
      15s);
  received = received || eventually(heard, 2s);
  ::close(stun);
  EXPECT_FALSE(received) << "a request went around the proxy";
}

}  // namespace
}  // namespace jv
