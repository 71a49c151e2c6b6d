// What the children's browser opens, on the test X server through the real proxy host before
// nginx: addresses of other schemes (mailto:, ftp:, file: outside the product's pages, smb:,
// sftp:, a custom scheme, javascript: as an address) reached every way a page or the desk may
// try (a link clicked, a frame, a window opened, the desk's DDE open, an address dropped on
// the page) neither open in any frame nor start the program the desktop registered for them
// (a recorder named the default handler in the test's own XDG folders); nor do engine switches
// handed to the browser in any spelling take it off the proxy. Pages are read through the
// page view's debugger.
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "BrowserX11Fixture.h"
#include "DevToolsClient.h"
#include "PeerServer.h"
#include "X11Input.h"

namespace jv {
namespace {

// Addresses that no frame opens and no program is started for.
const std::vector<std::string> kRefused = {"mailto:papa@exemple.fr", "ftp://127.0.0.1:1/",
                                           "file:///etc/",           "smb://serveur/partage",
                                           "sftp://exemple.fr/",     "jeu-perso:niveau2"};

// Where a window is on the screen.
QRect WindowArea(WindowId window) {
  xcb_connection_t* connection = test::x11Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, xcb_window_t(window)), nullptr);
  xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, xcb_window_t(window), root, 0, 0), nullptr);
  QRect area;
  if (geometry && origin)
    area = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
  std::free(geometry);
  std::free(origin);
  return area;
}

// A label that starts a drag of its address when pressed.
class DragSource : public QLabel {
 public:
  explicit DragSource(const QString& address) : QLabel(address), address_(address) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls({QUrl(address_)});
    data->setText(address_);
    QDrag drag(this);
    drag.setMimeData(data);
    drag.exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction);
  }

 private:
  QString address_;
};

class BrowserSchemes : public BrowserX11 {
 protected:
  void SetUp() override {
    BrowserX11::SetUp();
    if (IsSkipped()) return;
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    origin_ = "http://127.0.0.1:" + std::to_string(nginx_->port());
    fs::create_directories(root_.path() / "nginx/www/jeux");
    test::writeText((root_.path() / "nginx/www/jeux/page.html").string(),
                    "<html><head><title>Jeux</title></head><body><p id=\"marker\">JEUX</p>"
                    "</body></html>\n");
    SitedbHandle db = createDatabase();
    ASSERT_NE(db, -1);
    SiteData scriptsAllowed{1, 0, 0, 0, 0, 0};
    uint32_t site = 0, child = 0;
    ASSERT_EQ(SitedbAddSite(db, (origin_ + "/jeux/").c_str(), &scriptsAllowed, &site), 0);
    ASSERT_EQ(SitedbCreateUser(db, &child), 0);
    ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
    SitedbCloseDatabase(db);
    MakeRecorder();
    ::setenv("QTWEBENGINE_REMOTE_DEBUGGING", ("127.0.0.1:" + std::to_string(devToolsPort_)).c_str(),
             1);
    deskReply = 600;
  }
  void TearDown() override {
    BrowserX11::TearDown();
    ::unsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  }

  // A program that notes each address it is started with, the desktop's handler of every
  // scheme and of files and folders, in XDG folders of the test's own.
  void MakeRecorder() {
    const fs::path recorder = root_.path() / "recorder.sh";
    test::writeText(recorder.string(), "#!/bin/sh\necho \"$@\" >> '" + recorded().string() + "'\n");
    fs::permissions(recorder, fs::perms::owner_all);
    fs::create_directories(root_.path() / "xdg/data/applications");
    fs::create_directories(root_.path() / "xdg/config");
    test::writeText(
        (root_.path() / "xdg/data/applications/recorder.desktop").string(),
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.string() + " %u\n");
    std::string defaults = "[Default Applications]\n";
    for (const char* type :
         {"x-scheme-handler/mailto", "x-scheme-handler/ftp", "x-scheme-handler/smb",
          "x-scheme-handler/sftp", "x-scheme-handler/jeu-perso", "x-scheme-handler/file",
          "inode/directory", "text/plain", "application/octet-stream"})
      defaults += std::string(type) + "=recorder.desktop;\n";
    test::writeText((root_.path() / "xdg/config/mimeapps.list").string(), defaults);
  }
  fs::path recorded() const { return root_.path() / "recorded.txt"; }
  std::string recordedStarts() const {
    return fs::exists(recorded()) ? test::readText(recorded().string()) : "";
  }

  // After a moment for anything started to show: what left the road, nothing when no handler
  // was started and every window still shows the web page or, with `startPage`, the
  // browser's start page.
  std::string offTheRoad(bool startPage = false) {
    std::this_thread::sleep_for(1500ms);
    std::string off = recordedStarts();
    const std::vector<std::string> pages = devTools_.pageUrls();
    if (pages.empty()) off += "no page; ";
    for (const std::string& page : pages) {
      if (!(startPage ? page.ends_with("/html/accueil.htm") : page.starts_with(origin_ + "/jeux/")))
        off += page + "; ";
    }
    return off;
  }

  void openGamesPage() {
    open(origin_ + "/jeux/page.html");
    ASSERT_TRUE(eventually([&] {
      return devTools_.evaluate("/jeux/page.html",
                                "document.getElementById('marker').textContent") == "JEUX";
    })) << devTools_.evaluate("", "location.href + ' ' + document.title").value_or("no page");
  }

  // Drops `address` in the middle of the browser's window, as a person drags it there from
  // another program.
  void dropOnBrowser(const std::string& address) {
    const ClientWindow browser = shownBrowser();
    const QRect area = WindowArea(browser.id);
    DragSource source(QString::fromStdString(address));
    source.setGeometry(10, 10, 200, 40);
    source.show();
    ASSERT_TRUE(test::waitExposed(source));
    const QPoint from = source.mapToGlobal(source.rect().center());
    const QPoint to = area.center() + QPoint(0, area.height() / 4);
    test::movePointer(from);
    QTest::qWait(100);
    // The drag runs its own loop from the press on: the pointer moves and lets go meanwhile.
    QTimer::singleShot(200, [&] {
      for (int step = 1; step <= 20; ++step) {
        test::movePointer(from + (to - from) * step / 20);
        QTest::qWait(30);
      }
      QTest::qWait(300);
      test::pressLeftButton(false);
    });
    test::pressLeftButton(true);
    QTest::qWait(2000);
  }

  std::unique_ptr<PeerServer> nginx_;
  std::string origin_;
  int devToolsPort_ = FreeLoopbackPort();
  test::DevToolsClient devTools_{devToolsPort_};
  test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (root_.path() / "xdg/config").string()};
  test::ScopedEnv dataHome_{"XDG_DATA_HOME", (root_.path() / "xdg/data").string()};
  test::ScopedEnv configDirs_{"XDG_CONFIG_DIRS", (root_.path() / "xdg/etc").string()};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", (root_.path() / "xdg/share").string()};
  test::ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", ""};
};

TEST_F(BrowserSchemes, NoOtherSchemeOpensInAnyFrameNorStartsAProgram) {
  // The recorder hears what the desktop is asked to open, so its silence below counts.
  ASSERT_EQ(std::system("xdg-open 'jeu-perso:essai' >/dev/null 2>&1"), 0);
  ASSERT_TRUE(eventually([&] { return recordedStarts() == "jeu-perso:essai\n"; }, 10s));
  fs::remove(recorded());

  startBrowser();
  openGamesPage();
  const std::string page = "/jeux/page.html";
  const struct {
    const char* way;
    std::function<void(const std::string&)> go;
  } ways[] = {
      {"a link clicked",
       [&](const std::string& address) {
         devTools_.evaluate(page,
                            "document.body.insertAdjacentHTML('beforeend', "
                            "'<p><a id=\"lien\" href=\"" +
                                address + "\">lien</a></p>')");
         EXPECT_TRUE(devTools_.click(page, "#lien")) << address;
         devTools_.evaluate(page, "document.getElementById('lien').remove()");
       }},
      {"a frame",
       [&](const std::string& address) {
         devTools_.evaluate(page,
                            "document.body.insertAdjacentHTML('beforeend', "
                            "'<iframe class=\"cadre\" src=\"" +
                                address + "\"></iframe>')");
       }},
      {"a window opened",
       [&](const std::string& address) {
         EXPECT_TRUE(devTools_.click(page, "#marker"));  // the child's touch lets pages open
         devTools_.evaluate(page, "window.open('" + address + "') && 1");
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    for (const std::string& address : kRefused) way.go(address);
    EXPECT_EQ(offTheRoad(), "");
  }
  // The frames stayed empty, each its own blank page.
  EXPECT_EQ(devTools_.evaluate(page,
                               "[...document.querySelectorAll('.cadre')].every(f => "
                               "f.contentWindow.location.href == 'about:blank')"),
            "true");

  SCOPED_TRACE("the desk's open");
  for (const std::string& address : kRefused) {
    open(address);
    EXPECT_EQ(offTheRoad(/*startPage=*/true), "") << address;
    openGamesPage();
  }
  open("javascript:document.title='ECHAPPE'");
  EXPECT_EQ(offTheRoad(/*startPage=*/true), "");
  EXPECT_NE(test::readText(root_.file("browser0.err")).find("no web address"), std::string::npos)
      << "the browser says why";

  SCOPED_TRACE("an address dropped on the page");
  openGamesPage();
  for (const std::string& address :
       {kRefused[0], kRefused[2], kRefused[5], origin_ + "/jeux/autre.html"}) {
    dropOnBrowser(address);
    EXPECT_EQ(offTheRoad(), "") << address;
    EXPECT_EQ(devTools_.pageUrls(), std::vector<std::string>{origin_ + page}) << address;
  }
}

// Engine switches in every spelling, on the command line and inherited, leave the page view on
// the proxy: a page of no site is refused.
TEST_F(BrowserSchemes, EngineSwitchesInAnySpellingKeepThePageOnTheProxy) {
  test::writeText((root_.path() / "nginx/www/ailleurs.html").string(),
                  "<html><head><title>Ailleurs</title></head><body><p id=\"marker\">AILLEURS</p>"
                  "</body></html>\n");
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-proxy-server --proxy-server=direct://", 1);
  startBrowser({"/o", "--webEngineArgs", "--no-proxy-server", "-no-proxy-server",
                "-proxy-server=direct://"});
  open(origin_ + "/ailleurs.html");
  ASSERT_TRUE(showsTitle("Joyvale - Page interdite")) << test::readText(root_.file("browser0.err"));
  EXPECT_EQ(devTools_.evaluate("", "document.getElementById('marker')"), "null");
}

}  // namespace
}  // namespace jv
