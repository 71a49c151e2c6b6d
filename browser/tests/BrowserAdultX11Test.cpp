// The adults' browser ("/a") on the test X server, through the real proxy host before nginx,
// under a real keyboard and pointer (XTest): the address box and its history, Tab between box
// and page, the Edit menu in the box, Save As, and the add-these-sites button handing its file
// to a desk's DDE service. A screenshot is saved in <build>/screenshots/jbrowser-adult.png.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <mutex>

#include "AddTheseSites.h"
#include "AddressHistory.h"
#include "BrowserPerson.h"
#include "BrowserX11Fixture.h"
#include "DdeServer.h"
#include "PeerServer.h"
#include "RegistryStore.h"
#include "ScopedFd.h"
#include "Sitedb.h"

namespace jv {
namespace {

constexpr uint32_t kTab = 0xFF09, kReturn = 0xFF0D, kEnd = 0xFF57, kF4 = 0xFFC1;

// The desk's DDE service "jvis" on a thread of its own: the commands it was sent.
class FakeDesk {
 public:
  FakeDesk()
      : server_({.connect = [](const std::string&, const std::string&) { return true; },
                 .execute =
                     [this](const std::string&, const std::string&, const std::string& command) {
                       std::lock_guard lock(mutex_);
                       commands_.push_back(command);
                       return true;
                     }}) {
    server_.registerService("jvis");
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd readable{server_.fd(), POLLIN, 0};
        if (::poll(&readable, 1, 20) == 1) server_.dispatch();
      }
    });
  }
  ~FakeDesk() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> commands_;
  std::atomic<bool> stop_{false};
  DdeServer server_;
  std::thread thread_;
};

class AdultBrowser : public BrowserX11 {
 protected:
  void SetUp() override {
    BrowserX11::SetUp();
    if (IsSkipped()) return;
    // An empty site database: the adults' filter passes every page, but wants its list.
    const std::string folder = root_.file("db");
    fs::create_directories(folder);
    ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
    SitedbHandle db = SitedbCreateDatabase("Database");
    ASSERT_NE(db, -1);
    SitedbCloseDatabase(db);
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    fs::create_directories(root_.path() / "nginx/www");
    for (const char* name : {"A", "B", "C"}) {
      test::writeText((root_.path() / "nginx/www" / (std::string(name) + ".html")).string(),
                      std::string("<html><head><title>PAGE ") + name +
                          "</title></head><body><h1>Page " + name + "</h1></body></html>\n");
    }
    // Every key the page gets goes into its title.
    test::writeText((root_.path() / "nginx/www/keys.html").string(),
                    "<html><head><title>KEYS</title></head><body><script>\n"
                    "let seen = '';\n"
                    "addEventListener('keydown', e => {\n"
                    "  seen += e.key.length == 1 ? e.key : '<' + e.key + '>';\n"
                    "  document.title = 'SEEN ' + seen;\n"
                    "});\n"
                    "</script></body></html>\n");
  }

  std::string address(const char* page) const {
    return "http://127.0.0.1:" + std::to_string(nginx_->port()) + "/" + page;
  }
  std::string typed(const char* page) const {
    return "127.0.0.1:" + std::to_string(nginx_->port()) + "/" + page;
  }

  fs::path historyFile() const { return root_.path() / "JVC/history.dat"; }
  std::vector<std::string> history() const {
    return AddressHistory::Parse(test::readText(historyFile().string())).entries;
  }

  // Where the middle of the title of menu `index` (from 0) lies.
  QPoint menu(int index) {
    QMenuBar bar;
    QAction* menus[] = {bar.addMenu(QStringLiteral("&Fichier"))->menuAction(),
                        bar.addMenu(QStringLiteral("É&dition"))->menuAction()};
    bar.resize(bar.sizeHint());
    return parent_.origin(shownBrowser().id) + bar.actionGeometry(menus[index]).center();
  }

  // Where the middle of tool-bar button `index` (from 0) lies: below the menu bar, 64 wide and
  // 3 apart from x 6, y 9.
  QPoint button(int index) {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&Fichier"));
    bar.addMenu(QStringLiteral("É&dition"));
    return parent_.origin(shownBrowser().id) +
           QPoint(6 + index * 67 + 32, bar.sizeHint().height() + 9 + 26);
  }

  std::vector<fs::path> siteLists() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_.path() / "sitelists", ec))
      files.push_back(entry.path());
    return files;
  }

  // What the browser windows show, for failure messages.
  std::string titles() {
    std::string all;
    for (const ClientWindow& window : browserWindows()) all += "[" + window.title + "] ";
    return all + test::readText(root_.file("browser0.err")).substr(0, 2000);
  }

  std::unique_ptr<PeerServer> nginx_;
  Person parent_;
};

TEST_F(AdultBrowser, AddressBoxHistoryEditMenuSaveAsAndAddTheseSites) {
  test::writeText(historyFile().string(),
                  AddressHistory::Bytes({address("B.html"), address("C.html")}));
  FakeDesk desk;
  startBrowser({"/a", "/o"});
  open(address("keys.html"));
  ASSERT_TRUE(showsTitle("KEYS")) << titles();

  // Tab in the page reaches the box; Tab in the box gives the page its keys.
  // The page takes keys once clicked (a busy display may drop the first click).
  ASSERT_TRUE(eventually([&] {
    parent_.click(parent_.origin(shownBrowser().id) + QPoint(300, 300));
    parent_.typeText("k");
    std::this_thread::sleep_for(500ms);
    return shownBrowser().title.starts_with("SEEN k");
  })) << titles();
  parent_.key(kTab);
  parent_.key(kTab);
  parent_.typeText("x");
  ASSERT_TRUE(eventually([&] {
    const std::string shown = shownBrowser().title;
    return shown.starts_with("SEEN k") && shown.ends_with("x - Navigateur de Joyvale");
  })) << titles();
  EXPECT_EQ(history(), (std::vector<std::string>{address("B.html"), address("C.html")}))
      << "an address opened by DDE is no typed one";

  // A typed address loads on Enter and goes on top of the list.
  parent_.key(kTab);
  parent_.typeText(typed("A.html"));
  parent_.key(kReturn);
  ASSERT_TRUE(showsTitle("PAGE A"));
  EXPECT_TRUE(eventually([&] {
    return history() ==
           std::vector<std::string>{address("A.html"), address("B.html"), address("C.html")};
  })) << history().size();

  // A pick from the list (the last entry) loads it and leaves the order.
  parent_.key(kTab);
  parent_.key(kF4);
  parent_.key(kEnd);
  parent_.key(kReturn);
  ASSERT_TRUE(showsTitle("PAGE C"));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(history(),
            (std::vector<std::string>{address("A.html"), address("B.html"), address("C.html")}));

  // Copy from the box, replace its text, paste it back, and go there typed.
  parent_.key(kTab);
  parent_.click(menu(1));
  parent_.key('c');
  EXPECT_TRUE(eventually([] {
    return QApplication::clipboard()->text().toStdString().ends_with("/C.html");
  })) << QApplication::clipboard()->text().toStdString();
  parent_.typeText("zz");
  parent_.key('a', {kControlKey});
  parent_.click(menu(1));
  parent_.key('o');
  parent_.key(kReturn);
  ASSERT_TRUE(showsTitle("PAGE C"));
  EXPECT_TRUE(eventually([&] {
    return history() ==
           std::vector<std::string>{address("C.html"), address("A.html"), address("B.html")};
  })) << "the pasted address was typed";

  std::this_thread::sleep_for(1s);  // painted
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  fs::create_directories(fs::path(JV_BUILD_DIR) / "screenshots");
  EXPECT_TRUE(shot.save(QString::fromStdString(
      (fs::path(JV_BUILD_DIR) / "screenshots" / "jbrowser-adult.png").string())));

  // Save As writes the page where the dialog is told.
  const fs::path saved = root_.path() / "saved" / "page.htm";
  fs::create_directories(saved.parent_path());
  parent_.key('f', {kAltKey});
  parent_.key('s');
  ASSERT_TRUE(eventually([&] {
    for (const ClientWindow& window : control_->clientWindows())
      if (window.title == "Enregistrer sous") return true;
    return false;
  }));
  std::this_thread::sleep_for(500ms);
  parent_.key('a', {kControlKey});
  parent_.typeText(saved.string());
  parent_.key(kReturn);
  EXPECT_TRUE(eventually([&] {
    return test::readText(saved.string()).find("Page C") != std::string::npos;
  })) << test::readText(root_.file("browser0.err"));

  // Add these sites: the seventh button.
  parent_.click(button(6));
  ASSERT_TRUE(eventually([&] { return siteLists().size() == 1; }));
  const fs::path list = siteLists()[0];
  EXPECT_TRUE(eventually([&] { return test::readText(list.string()).size() > 0; }));
  EXPECT_EQ(test::readText(list.string()), SiteListText(address("C.html"), "PAGE C"));
  EXPECT_TRUE(eventually([&] { return !desk.commands().empty(); }));
  EXPECT_EQ(desk.commands(), std::vector<std::string>{"[open(\"" + list.string() + "\")]"});
}

TEST_F(AdultBrowser, WithSwitchSAPictureStandsInPlaceOfAddTheseSites) {
  FakeDesk desk;
  startBrowser({"/a", "/s", "/o"});
  open(address("A.html"));
  ASSERT_TRUE(showsTitle("PAGE A")) << titles();
  parent_.click(button(6));
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(siteLists().empty());
  EXPECT_TRUE(desk.commands().empty());
  EXPECT_FALSE(fs::exists(historyFile())) << "nothing typed, nothing written";
}

TEST_F(AdultBrowser, AChildsBrowserLeavesTheHistoryAlone) {
  const std::string bytes = AddressHistory::Bytes({address("B.html")});
  test::writeText(historyFile().string(), bytes);
  struct stat before;
  ASSERT_EQ(::stat(historyFile().c_str(), &before), 0);
  deskReply = 600;
  ChildProcess& child = startBrowser();
  open(address("A.html"));
  ASSERT_TRUE(eventually([&] { return !browserWindows().empty(); }));
  std::this_thread::sleep_for(2s);
  control_->close(shownBrowser().id);
  EXPECT_EQ(child.wait(), 0);
  struct stat after;
  ASSERT_EQ(::stat(historyFile().c_str(), &after), 0);
  EXPECT_EQ(test::readText(historyFile().string()), bytes);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced either";
}

}  // namespace
}  // namespace jv
