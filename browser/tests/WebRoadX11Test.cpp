// The children's road to the web with every real piece, on the test X server: the real desk
// program on a fresh data root starts the real browser, which starts the real proxy host and
// filter, before nginx on the loopback. Pages are judged by what their DOM holds, read through
// the page (Chromium's remote debugging), not by window titles alone.
// - A child's site tile, pressed with the pointer, opens her site's folder; a link out of the
//   folder and an address forced on another host show the refusal page; the web time falls;
//   at its end a page that would keep itself (beforeunload) with a frame inside goes for the
//   time-up page; the desk's Stop ends the browser and the proxy host. Meanwhile the browser is
//   the desktop's web handler, also in the desktop's own list, which comes back byte for byte.
// - The setup wizard's approved sites open in the real browser; cancelling the wizard closes
//   it, and the site database refuses what it refused before.
// Screenshot road-allowed.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CKid.h"
#include "CSiteDatabase.h"
#include "ChildScreensX11.h"
#include "DdeClient.h"
#include "DeskProgramX11.h"
#include "DeskStrings.h"
#include "DevToolsClient.h"
#include "PeerServer.h"
#include "RootProcesses.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"
#include "X11Input.h"
#include "jbrshelp.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using namespace std::chrono_literals;
using namespace jv::test;

// Her desk holds a program and then her site. On the selection screen of the guest and five
// children, Anne is the second of the top row.
constexpr QPoint kSiteTile = kSecondTile;
constexpr QPoint kAnnesTile(889, 460);

constexpr xcb_keysym_t kControlKey = 0xffe3, kShiftKey = 0xffe1, kAltKey = 0xffe9,
                       kEscapeKey = 0xff1b, kSpaceKey = 0x20;

// The browser's clock runs a minute in 60 × this.
constexpr int kTickMs = 250;
// Anne's web time: four minutes, a minute of the clock per 15 s.
constexpr int kWebSeconds = 240;

// Keys held together, as a person's fingers do, the last one struck.
void PressChord(std::initializer_list<xcb_keysym_t> keys) {
  xcb_connection_t* connection = x11Connection();
  std::vector<xcb_keycode_t> codes;
  for (xcb_keysym_t key : keys) codes.push_back(keycodeOf(key));
  for (xcb_keycode_t code : codes)
    xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  QTest::qWait(300);
}

// A command's standard output, its end of line removed.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

class WebRoadX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
    nginx_ = PeerServer::nginx(root_.base() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    origin_ = "http://127.0.0.1:" + std::to_string(nginx_->port());
    MakeInstall();
    MakeSites();
    // What the desk hands every program it starts: the page view's debugger, the short clock.
    root_.set("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + std::to_string(devToolsPort_));
    root_.set("JV_BROWSER_TICK_MS", std::to_string(kTickMs));
    observer_ = std::make_unique<Observer>();
  }

  void TearDown() override {
    desk_.reset();
    // Whatever the test left running on its root goes with it.
    EndProcessesOf(root_.root());
  }

  // The build's programs in <root>/JVC, set up as `make run` installs them (the install path,
  // the browser's key, the themes and accessories); the proxy on a port of this test's own.
  void MakeInstall() {
    const fs::path install = root_.root() / "JVC";
    fs::create_directories(install);
    for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR))
      fs::create_symlink(entry.path(), install / entry.path().filename());
    ASSERT_EQ(std::system(JV_BUILD_DIR "/tools/jvfirstrun"), 0);
    // Without the desk's sounds, whose end a click would only cut short.
    ASSERT_EQ(WriteSettingInt(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_PLAY_SOUND), 0), 0);
    WriteFile(root_.root() / "upmiq.ini",
              "[TCPIP]\nListenPort = " + std::to_string(FreeLoopbackPort()) + "\n");
  }

  // nginx's folders: /allowed/ (the child's site: its start, a page that would keep itself
  // with a frame inside) and /forbidden/.
  void MakeSites() {
    const fs::path www = root_.base() / "nginx/www";
    // The filter takes the address off a link it sees leading out; this one gets it later.
    WriteFile(www / "allowed/index.html",
              "<html><head><title>Jeux</title></head><body><p id=\"marker\">ROUTE-PERMISE</p>"
              "<a id=\"out\" href=\"#\">Ailleurs</a><script>\n"
              "document.getElementById('out').href = '/forb' + 'idden/page.html';\n"
              "</script></body></html>\n");
    WriteFile(
        www / "allowed/keep.html",
        "<html><head><title>Reste</title></head><body><p id=\"marker\">RESTE-ICI</p>"
        "<button id=\"play\">Jouer</button>"
        "<iframe id=\"frame\" src=\"/allowed/frame.html\"></iframe><script>\n"
        "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = 'x'; });\n"
        "</script></body></html>\n");
    WriteFile(www / "allowed/frame.html", "<html><body><p id=\"inside\">CADRE</p></body></html>\n");
    WriteFile(www / "forbidden/page.html",
              "<html><head><title>Secret</title></head><body><p id=\"marker\">INTERDIT</p>"
              "</body></html>\n");
  }

  // The guest and five children; Anne may browse four minutes, several programs at once. Her
  // desk holds a program and her site, whose scripts run.
  void MakeFamily() {
    fs::create_directories(GetChildrenFolder());
    for (const char* name : {"Anne", "Bruno", "Chloé", "David", "Emma"}) {
      CKid kid(nullptr);
      kid.m_firstName = name;
      if (kid.m_firstName == "Anne") {
        kid.m_limitWebTime = 1;
        kid.m_dailyWebTime = kWebSeconds;
        kid.m_multiApp = 1;
      }
      ASSERT_TRUE(kid.Save());
    }
    const fs::path base = GetBaseListFolder();
    WriteFile(base / "Raccourci vers Dessin.Encre",
              "[Desktop Entry]\nType=Application\nName=Raccourci vers Dessin\nExec=/bin/true\n");
    WriteFile(base / "Raccourci vers Dessin.ini",
              "[Joyvale]\nTitleOnJoyvale=Dessin\nFullPath=/bin/true\nOrder=0\n");
    WriteFile(base / "Raccourci vers Jeux.url",
              "[InternetShortcut]\r\nURL=" + origin_ +
                  "/allowed/index.html\r\n[SiteSettings]\r\nOrder=1\r\nEnableScripts=1\r\n");
  }

  void StartDesk() {
    desk_ = std::make_unique<Process>(
        std::vector<std::string>{(root_.root() / "JVC" / "Joyvale").string()});
    ASSERT_TRUE(Eventually([&] { return observer_->CoversTheScreen(desk_->pid()); }));
    ASSERT_TRUE(PassTheStartUpAnimation()) << "the selection screen did not come";
  }

  // The first page whose address holds `part`, once one does; then what `expression` gives in
  // it once `until` holds for that (or the last answer after a while).
  std::string PageSays(const std::string& part, const std::string& expression,
                       const std::function<bool(const std::string&)>& until) {
    std::string said;
    Eventually([&] {
      said = devTools_.evaluate(part, expression).value_or("");
      return until(said);
    });
    return said;
  }
  std::string PageSays(const std::string& part, const std::string& expression,
                       const std::string& wanted) {
    return PageSays(part, expression, [&](const std::string& said) { return said == wanted; });
  }
  // Whether the browser shows the refusal page and nothing of the refused one.
  bool ShowsRefusal() {
    return Eventually([&] {
      const std::vector<std::string> pages = devTools_.pageUrls();
      return pages.size() == 1 &&
             devTools_.evaluate("", "document.title").value_or("") == "Joyvale - Page interdite" &&
             devTools_.evaluate("", "document.getElementById('marker')").value_or("x") == "null";
    });
  }

  uint32_t TimeLeft() {
    IpcHandle ipc = nullptr;
    if (IpcClientStartup("Joyvale", &ipc) != IpcStartupOk) return 0;
    uint32_t seconds = 0;
    uint32_t length = sizeof seconds;
    IpcClientRequest(ipc, IpcTimeLeft, &seconds, &length, 5000);
    IpcClientShutdown(ipc);
    return seconds;
  }

  // The site database's active user, as the proxy's filter reads it for every page.
  static int ActiveUser() {
    TheSiteDatabase().Open();
    return int(SitedbGetActiveUser(TheSiteDatabase().GetHandle()));
  }
  static bool ActiveUserMayOpen(const std::string& url) {
    if (ActiveUser() == kSiteUserUnfiltered) return true;
    const SitedbHandle db = TheSiteDatabase().GetHandle();
    const SitedbUserHandle user = SitedbOpenUser(db, uint32_t(ActiveUser()));
    SiteData data{};
    const bool allowed = SitedbIsAllowed(db, user, url.c_str(), &data, 0) != 0;
    if (user) SitedbCloseUser(db, user);
    return allowed;
  }

  bool BrowserRuns() { return !ProcessesOf(root_.root(), "jbrowser").empty(); }
  bool ProxyRuns() { return !ProcessesOf(root_.root(), "jvproxy").empty(); }

  TestRoot root_;
  std::unique_ptr<PeerServer> nginx_;
  std::string origin_;
  int devToolsPort_ = FreeLoopbackPort();
  DevToolsClient devTools_{devToolsPort_};
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<Process> desk_;
};

TEST_F(WebRoadX11Test, AChildsSiteOpensFromHerDeskAndTheRoadStaysFiltered) {
  MakeFamily();
  // The family's own browser is the desktop's handler, in the desktop's own list.
  root_.set("XDG_CURRENT_DESKTOP", "GNOME");
  WriteFile(root_.base() / "data/applications/firefox.desktop",
            "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/bin/true %u\n");
  const fs::path gnomeList = root_.base() / "config/gnome-mimeapps.list";
  const std::string gnomeBefore = "[Default Applications]\nx-scheme-handler/http=firefox.desktop;";
  WriteFile(gnomeList, gnomeBefore);
  const std::string handler = "xdg-mime query default x-scheme-handler/http";
  ASSERT_EQ(Output(handler), "firefox.desktop");

  StartDesk();
  EXPECT_EQ(Output(handler), "joyvale-jbrowser.desktop") << "while the desk runs";
  clickAt(kAnnesTile);
  ASSERT_TRUE(Eventually([] { return DeskShows(Screen()); })) << "Anne's desk did not come";
  const xcb_window_t deskWindow = observer_->ScreenWindowOf(desk_->pid());

  // Her site's tile: the real browser and proxy host start, and her page shows.
  clickAt(kSiteTile);
  EXPECT_EQ(PageSays("/allowed/index.html", "document.getElementById('marker').textContent",
                     "ROUTE-PERMISE"),
            "ROUTE-PERMISE")
      << "the allowed page did not show";
  EXPECT_TRUE(BrowserRuns());
  EXPECT_TRUE(ProxyRuns());
  QTest::qWait(500);
  EXPECT_TRUE(Screen().save(screenshotPath(QStringLiteral("road-allowed.png"))));

  // A link out of her folder, then an address forced on another host.
  ASSERT_TRUE(devTools_.click("/allowed/index.html", "#out"));
  EXPECT_TRUE(ShowsRefusal()) << "the forbidden folder";
  std::unique_ptr<DdeClient> browser = DdeClient::connect("JBROWSER", "System");
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->execute("[open(\"http://localhost:" + std::to_string(nginx_->port()) +
                               "/allowed/index.html\")]"));
  EXPECT_TRUE(ShowsRefusal()) << "the forbidden host";

  // Her time falls while the browser is open.
  const uint32_t before = TimeLeft();
  QTest::qWait(2100);
  const uint32_t after = TimeLeft();
  EXPECT_GT(before, 0u);
  EXPECT_LE(after + 2, before);

  // A page that would keep itself, a frame inside, touched by the child (the browser asks a
  // page before it leaves only once the child has used it).
  ASSERT_TRUE(browser->execute("[open(\"" + origin_ + "/allowed/keep.html\")]"));
  EXPECT_EQ(PageSays("/allowed/keep.html",
                     "document.getElementById('frame').contentDocument.getElementById('inside')"
                     ".textContent",
                     "CADRE"),
            "CADRE");
  ASSERT_TRUE(devTools_.click("/allowed/keep.html", "#play"));
  // The end of her time: the page goes, frame and all, for the time-up page, unasked.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return devTools_.pageUrls().size() == 1 &&
               devTools_.evaluate("", "location.href").value_or("").ends_with("/html/errtimeu.htm");
      },
      kWebSeconds * kTickMs + 30000))
      << "the page stayed";
  EXPECT_EQ(devTools_.evaluate("", "document.querySelectorAll('iframe').length"), "0");

  // Stop on the desk: the browser counts as a running program, so it asks twice; leaving
  // anyway ends the browser and its proxy host.
  clickAt(kStopButton);
  xcb_window_t box = AwaitBox(*observer_, desk_->pid(), deskWindow);
  ASSERT_NE(box, 0u) << "Stop asked nothing";
  ASSERT_TRUE(PressBoxButton(*observer_, box, kOkButton));
  ASSERT_TRUE(Eventually([&] { return !observer_->Viewable(box); }));
  clickAt(kStopButton);
  box = AwaitBox(*observer_, desk_->pid(), deskWindow);
  ASSERT_NE(box, 0u) << "Stop did not ask again";
  ASSERT_TRUE(PressBoxButton(*observer_, box, kLeaveButton));
  EXPECT_TRUE(Eventually([&] { return !BrowserRuns() && !ProxyRuns(); }))
      << "the browser or its proxy host outlived the desk";
  EXPECT_TRUE(Eventually([] {
    CKid anne("Anne");
    anne.Load();
    return anne.m_webTimeUsed > 0;
  })) << "the time used was not saved";

  // The session ends the desk: the family's handler comes back, the lists as they were.
  kill(desk_->pid(), SIGTERM);
  ASSERT_TRUE(Eventually([&] { return desk_->Exit().has_value(); }));
  EXPECT_TRUE(WIFEXITED(*desk_->Exit()) && WEXITSTATUS(*desk_->Exit()) == 0);
  EXPECT_EQ(Output(handler), "firefox.desktop");
  EXPECT_EQ(ReadFile(gnomeList), gnomeBefore);
  EXPECT_FALSE(fs::exists(root_.base() / "config/mimeapps.list"));
  EXPECT_TRUE(ProcessesOf(root_.root(), "QtWebEngineProc").empty());
}

TEST_F(WebRoadX11Test, TheWizardsApprovedSitesGoWhenTheWizardIsCancelled) {
  StartDesk();
  // The adults' hot key on a fresh data root: no password yet, the wizard opens at once.
  PressChord({kControlKey, kShiftKey, xcb_keysym_t('a')});
  ASSERT_TRUE(Eventually([&] {
    return observer_->WindowNamed("Assistant d'installation de Joyvale") != 0;
  })) << "the wizard did not open";
  QTest::qWait(500);
  // Next (Alt+S) up to the approved sites; its button has the focus there.
  for (int page = 0; page < 7; ++page) PressChord({kAltKey, xcb_keysym_t('s')});
  pressKey(kSpaceKey);
  EXPECT_EQ(PageSays("accueil.htm", "document.title",
                     [](const std::string& title) { return !title.empty(); }),
            "Bienvenue sur Internet")
      << "the approved sites did not show";
  EXPECT_TRUE(BrowserRuns());
  EXPECT_EQ(ActiveUser(), kSiteUserUnfiltered) << "the adults see the approved sites unfiltered";
  EXPECT_TRUE(ActiveUserMayOpen(origin_ + "/forbidden/page.html"));

  // Back to the wizard, beside the browser, and cancelled from the keyboard.
  const xcb_window_t wizard = observer_->WindowNamed("Assistant d'installation de Joyvale");
  const std::optional<Observer::Area> area = observer_->AreaOf(wizard);
  ASSERT_TRUE(area);
  clickAt(QPoint(area->x + area->width - 20, area->y + 20));
  QTest::qWait(300);
  pressKey(kEscapeKey);
  EXPECT_TRUE(Eventually([&] {
    return observer_->WindowNamed("Assistant d'installation de Joyvale") == 0;
  })) << "Escape did not cancel the wizard";
  EXPECT_TRUE(Eventually([&] { return !BrowserRuns() && !ProxyRuns(); }))
      << "the approved sites stayed open";

  // The site database filters again: a page of no site is refused.
  EXPECT_NE(ActiveUser(), kSiteUserUnfiltered);
  EXPECT_FALSE(ActiveUserMayOpen(origin_ + "/forbidden/page.html"));
}

}  // namespace
}  // namespace jv
