// The browser's "add this page" reaching the desk, on the test X server: jbrowser in adult
// mode and the proxy host in front of nginx on loopback, the desk's own DDE server and adults'
// window in this process over the test's data root (registry store, base list, site
// database). While the adults' section is open the button's site list becomes a site, read
// back from the desk items and the site database; once it is closed, the same hand-off, from
// the browser or from any program of the user's (as one started on a child's desk could send
// it), adds nothing.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "AddTheseSites.h"
#include "BrowserPerson.h"
#include "BrowserX11Fixture.h"
#include "CAdultWin.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskDdeServer.h"
#include "FakeDeskPlatform.h"
#include "PeerServer.h"
#include "RegistryStore.h"
#include "SettingsFolders.h"
#include "SiteQueries.h"

namespace jv {
namespace {

class SiteHandOffX11Test : public BrowserX11 {
 protected:
  void SetUp() override {
    BrowserX11::SetUp();
    if (IsSkipped()) return;
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    fs::create_directories(root_.path() / "nginx/www");
    for (const char* name : {"zoo", "jeux"}) {
      test::writeText((root_.path() / "nginx/www" / (std::string(name) + ".html")).string(),
                      std::string("<html><head><title>Le ") + name + "</title></head><body><h1>" +
                          name + "</h1></body></html>\n");
    }
    platform_.programPath = (root_.path() / "JVC" / "Joyvale").string();
    app_ = std::make_unique<CJoyvaleApp>(platform_);
    fs::create_directories(GetBaseListFolder());
    TheSiteDatabase().Open();
    app_->GetDeskItemList();
    dde_ = std::make_unique<DeskDdeServer>(
        std::vector<std::string>{"jvis", "Joyvale"},
        DeskDdeHost{
            .selectedKid = [] { return nullptr; },
            .adultSectionOpen = [this] { return app_->IsAdultSectionOpen(); },
            .addSites =
                [this](const std::vector<std::string>& names) { app_->HandOffSites(names); }});
  }
  void TearDown() override {
    CloseSection();
    dde_.reset();
    BrowserX11::TearDown();
    if (app_) {
      app_.reset();
      TheSiteDatabase().Close();
    }
  }

  // The adults' section as the main window opens and closes it.
  void OpenSection() {
    adults_ = std::make_unique<CAdultWin>(*app_, nullptr);
    app_->SetAdultSectionOpen(true);
  }
  void CloseSection() {
    adults_.reset();
    if (app_) app_->SetAdultSectionOpen(false);
  }

  std::string address(const char* page) const {
    return "http://127.0.0.1:" + std::to_string(nginx_->port()) + "/" + page;
  }
  // Where the middle of the tool bar's add-these-sites button lies (the seventh).
  QPoint addButton() {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&Fichier"));
    bar.addMenu(QStringLiteral("É&dition"));
    return parent_.origin(browserWindows()[0].id) +
           QPoint(6 + 6 * 67 + 32, bar.sizeHint().height() + 9 + 26);
  }
  size_t SiteListCount() const {
    std::error_code ec;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(root_.path() / "sitelists", ec)) {
      (void)entry;
      ++count;
    }
    return count;
  }
  // Shows `page` in the browser and clicks its add-these-sites button; true once the browser
  // wrote its site list (the desk's event loop runs meanwhile).
  bool AddPage(const char* page, const char* title) {
    open(address(page));
    if (!QTest::qWaitFor([&] { return windowsTitled(title) > 0; }, 60000)) return false;
    const size_t before = SiteListCount();
    parent_.click(addButton());
    return QTest::qWaitFor([&] { return SiteListCount() > before; }, 10000);
  }

  test::FakeDeskPlatform platform_;
  std::unique_ptr<CJoyvaleApp> app_;
  std::unique_ptr<DeskDdeServer> dde_;
  std::unique_ptr<CAdultWin> adults_;
  std::unique_ptr<PeerServer> nginx_;
  Person parent_;
};

TEST_F(SiteHandOffX11Test, TheAddPageButtonAddsASiteOnlyWhileTheSectionIsOpen) {
  OpenSection();
  startBrowser({"/a", "/o"});
  ASSERT_TRUE(AddPage("zoo.html", "Le zoo")) << test::readText(root_.file("browser0.err"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::DeskSiteAt(*app_, address("zoo.html")) != nullptr; }, 10000));
  CSite* zoo = test::DeskSiteAt(*app_, address("zoo.html"));
  EXPECT_EQ(zoo->GetTitle(), "Le zoo");
  EXPECT_EQ(zoo->m_accessLevel, 2);
  const std::optional<SiteData> data = test::StoredSite(address("zoo.html"));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->accessCode, 1);
  EXPECT_EQ(data->scriptsBlocked, 0);
  EXPECT_NE(data->formsBlocked, 0);
  EXPECT_NE(data->javaBlocked, 0);

  // Closed: neither the browser's button nor a program sending the same command adds a site.
  CloseSection();
  ASSERT_TRUE(AddPage("jeux.html", "Le jeux"));
  const fs::path planted = root_.path() / "planted.jvc";
  test::writeText(planted.string(), SiteListText(address("jeux.html"), "Intrus"));
  std::atomic<bool> acknowledged{false};
  std::thread sender([&] { acknowledged = HandToDesk(planted); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return acknowledged.load(); }, 5000));
  sender.join();
  QTest::qWait(1000);
  EXPECT_EQ(test::DeskSiteAt(*app_, address("jeux.html")), nullptr);
  EXPECT_FALSE(test::StoredSite(address("jeux.html")).has_value());
  EXPECT_EQ(app_->GetDeskItemList()->CountSites(), 1);
}

}  // namespace
}  // namespace jv
