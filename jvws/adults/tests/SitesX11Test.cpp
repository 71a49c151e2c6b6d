// The web-sites page as a parent uses it, on the test X server: the adults' window in this
// process over the test's data root (registry store, base list, site database), clicked and
// typed through XTest. A site added by hand walking the access levels and the scope arrows,
// its start page changed (the database record moves), a second site on the same start page
// refused, Internet shortcut files dropped (some and all of them already there); after each
// the site database answers as set. Then visits in jbrowser with the proxy host in front of
// nginx on loopback: as a child sees it, the site shows and another host is refused; without
// restriction, both show. Screenshots adults-site-settings.png and adults-sites.png.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "AdultsX11Input.h"
#include "BrowserX11Fixture.h"
#include "CAdultListCtrl.h"
#include "CAdultSitesPage.h"
#include "CAdultWin.h"
#include "CDDB.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "CSiteSettings.h"
#include "CVisitSiteDlg.h"
#include "DeskStrings.h"
#include "FakeDeskPlatform.h"
#include "MessageReport.h"
#include "PeerServer.h"
#include "ResourceModule.h"
#include "SiteQueries.h"
#include "WhenShown.h"

namespace jv {
namespace {

using test::clickAt;
using test::Shot;
using test::waitExposed;
using test::WhenShown;

void Click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  clickAt(widget->mapToGlobal(widget->rect().center()));
  QTest::qWait(150);
}

// Types into a line edit after a click on it, replacing what it holds.
void TypeInto(QLineEdit* edit, const QString& text) {
  Click(edit);
  edit->selectAll();
  test::typeText(text);
}

class SitesX11Test : public BrowserX11 {
 protected:
  void SetUp() override {
    BrowserX11::SetUp();
    if (IsSkipped()) return;
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    for (const char* page : {"zoo.html", "jeux.html", "jeux/coloriage/page.html"}) {
      const fs::path file = root_.path() / "nginx/www" / page;
      fs::create_directories(file.parent_path());
      const std::string name = fs::path(page).stem().string();
      test::writeText(file.string(), "<html><head><title>Le " + name + "</title></head><body><h1>" +
                                         name + "</h1></body></html>\n");
    }
    previous_ = SetMessageReporter([this](const std::string& text) { told_.push_back(text); });
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
    platform_.programPath = (root_.path() / "JVC" / "Joyvale").string();
    app_ = std::make_unique<CJoyvaleApp>(platform_);
    TheSiteDatabase().Open();
    app_->GetDeskItemList();
  }
  void TearDown() override {
    // The page closes the browser it opened and deletes its database user.
    adults_.reset();
    (void)QTest::qWaitFor([&] { return browserWindows().empty(); }, 10000);
    BrowserX11::TearDown();
    if (app_) {
      app_.reset();
      TheSiteDatabase().Close();
      CDDB::SetStaticPalette(nullptr);
      SetMessageReporter(previous_);
    }
  }

  // The adults' window on the sites tab.
  CAdultSitesPage* OpenSitesTab() {
    adults_ = std::make_unique<CAdultWin>(*app_, nullptr);
    adults_->resize(720, 520);
    adults_->show();
    EXPECT_TRUE(waitExposed(*adults_));
    CAdultSitesPage* page = nullptr;
    for (CAdultBasePage* candidate : adults_->Pages()) {
      if (auto* sites = dynamic_cast<CAdultSitesPage*>(candidate)) page = sites;
    }
    EXPECT_NE(page, nullptr);
    QTabBar* bar = adults_->tabBar();
    clickAt(bar->mapToGlobal(bar->tabRect(adults_->indexOf(page)).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->IsSetUp(); }, 5000));
    QTest::qWait(200);
    return page;
  }
  void ClickRow(CAdultSitesPage* page, const QString& title) {
    for (int row = 0; row < page->Model().Count(); ++row) {
      if (page->Model().Row(row).title == title) {
        CAdultListCtrl* list = page->List();
        clickAt(list->viewport()->mapToGlobal(list->visualRect(page->Model().index(row)).center()));
        QTest::qWait(200);
        return;
      }
    }
    ADD_FAILURE() << "no row " << title.toStdString();
  }
  // Drops files on the page's list as a file manager does.
  static void Drop(CAdultSitesPage* page, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QWidget* target = page->List()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  QString UrlFile(const std::string& name, const std::string& url) {
    const fs::path file = root_.path() / "favoris" / (name + ".url");
    fs::create_directories(file.parent_path());
    test::writeText(file.string(), "[InternetShortcut]\nURL=" + url + "\n");
    return QString::fromStdString(file.string());
  }
  std::string Address(const std::string& host, const char* page) const {
    return "http://" + host + ":" + std::to_string(nginx_->port()) + "/" + page;
  }
  std::string Address(const char* page) const { return Address("127.0.0.1", page); }
  int SiteCount() { return app_->GetDeskItemList()->CountSites(); }
  // A browser window shows `title`, while this process's event loop runs (it sends the
  // addresses the page opens).
  bool Shows(const std::string& title) {
    return QTest::qWaitFor([&] { return windowsTitled(title) > 0; }, 60000);
  }
  // A check box or radio button clicked on its box, as a person clicks it.
  static void Tick(QAbstractButton* check) {
    clickAt(check->mapToGlobal(QPoint(8, check->height() / 2)));
    QTest::qWait(150);
  }
  // The next message box is recorded and closed with OK.
  void AnswerMessage() {
    WhenShown<QMessageBox>([this](QMessageBox& box) {
      boxes_.push_back(box.text().toStdString());
      Click(box.button(QMessageBox::Ok));
    });
  }
  // Clicks `button` and acts on the site settings it opens; the dialog is cancelled after
  // `act` when it still shows.
  static void WithSiteSettings(QPushButton* button,
                               const std::function<void(CSiteSettings&)>& act) {
    bool entered = false;
    WhenShown<CSiteSettings>([&](CSiteSettings& dialog) {
      auto done = qScopeGuard([&] {
        entered = true;
        if (dialog.isVisible()) dialog.reject();
      });
      ASSERT_TRUE(waitExposed(dialog));
      act(dialog);
    });
    Click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered; }, 60000));
  }
  // The visit choice answered with `view` through its own widgets.
  void AnswerVisit(CVisitSiteDlg::View view) {
    WhenShown<CVisitSiteDlg>([view](CVisitSiteDlg& dialog) {
      ASSERT_TRUE(waitExposed(dialog));
      Tick(dialog.ViewButton(view));
      Click(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
  }

  test::FakeDeskPlatform platform_;
  std::unique_ptr<Palette> palette_;
  std::unique_ptr<CJoyvaleApp> app_;
  std::unique_ptr<CAdultWin> adults_;
  std::unique_ptr<PeerServer> nginx_;
  std::vector<std::string> boxes_;
  std::vector<std::string> told_;
  MessageReporter previous_;
};

TEST_F(SitesX11Test, AParentAddsChangesAndDropsSitesAndTheDatabaseFollows) {
  CAdultSitesPage* page = OpenSitesTab();
  ASSERT_NE(page, nullptr);

  // By hand: the start page two folders down, the whole scope from one folder up.
  WithSiteSettings(page->AddButton(), [&](CSiteSettings& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ajout - "));
    TypeInto(dialog.UrlEdit(), QString::fromStdString(Address("jeux/coloriage/page.html")));
    EXPECT_FALSE(dialog.NameEdit()->text().isEmpty()) << "the name follows the address";
    EXPECT_FALSE(dialog.UpButton()->isVisible()) << "start page only";
    Tick(dialog.AccessButton(2));
    const std::string folder = "http://127.0.0.1:" + std::to_string(nginx_->port()) + "/";
    struct Step {
      QPushButton* arrow;
      std::string scope;
      bool up, down;
    };
    const Step steps[] = {
        {nullptr, folder + "jeux/coloriage/", true, false},
        {dialog.UpButton(), folder + "jeux/", true, true},
        {dialog.UpButton(), folder, false, true},
        {dialog.DownButton(), folder + "jeux/", true, true},
    };
    for (const Step& step : steps) {
      if (step.arrow) Click(step.arrow);
      EXPECT_EQ(dialog.ScopeEdit()->text().toStdString(), step.scope);
      EXPECT_EQ(dialog.UpButton()->isEnabled(), step.up) << step.scope;
      EXPECT_EQ(dialog.DownButton()->isEnabled(), step.down) << step.scope;
    }
    TypeInto(dialog.NameEdit(), QStringLiteral("Coloriages"));
    Tick(dialog.ScriptsCheck());
    EXPECT_TRUE(dialog.ScriptsCheck()->isChecked());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ajout - Coloriages"));
    Shot(QStringLiteral("adults-site-settings.png"));
    Click(dialog.OkButton());
  });
  ASSERT_EQ(SiteCount(), 1);
  CSite* site = app_->GetDeskItemList()->GetSites().front();
  EXPECT_EQ(site->GetTitle(), "Coloriages");
  EXPECT_EQ(page->Model().Row(0).title, QStringLiteral("Coloriages"));
  std::optional<SiteData> data = test::StoredSite(Address("jeux/coloriage/page.html"));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->accessCode, 1);  // the scope and everything below it
  EXPECT_EQ(data->urlLevel, 1);
  EXPECT_EQ(data->scriptsBlocked, 0);
  EXPECT_NE(data->formsBlocked, 0);

  // Its start page changes: the record moves.
  ClickRow(page, QStringLiteral("Coloriages"));
  WithSiteSettings(page->SettingsButton(), [&](CSiteSettings& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paramètres - Coloriages"));
    EXPECT_FALSE(dialog.AddButton()->isVisible());
    TypeInto(dialog.UrlEdit(), QString::fromStdString(Address("zoo.html")));
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Coloriages")) << "a name of its own";
    TypeInto(dialog.NameEdit(), QStringLiteral("Le zoo"));
    Click(dialog.OkButton());
  });
  EXPECT_EQ(site->GetUrl(), Address("zoo.html"));
  EXPECT_FALSE(test::StoredSite(Address("jeux/coloriage/page.html")).has_value());
  data = test::StoredSite(Address("zoo.html"));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->accessCode, 1);
  EXPECT_EQ(data->urlLevel, 0);
  EXPECT_EQ(page->Model().Row(0).title, QStringLiteral("Le zoo"));

  // A second site on the same start page is refused, and nothing changes.
  WithSiteSettings(page->AddButton(), [&](CSiteSettings& dialog) {
    TypeInto(dialog.UrlEdit(), QString::fromStdString(Address("zoo.html")));
    AnswerMessage();
    Click(dialog.OkButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes_.empty(); }, 10000));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.UrlEdit()->hasFocus());
  });
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], DeskString(IDS_SITE_ALREADY_ADDED));
  EXPECT_EQ(SiteCount(), 1);

  // Dropped shortcuts: three with one already there, then two that are both there.
  boxes_.clear();
  AnswerMessage();
  Drop(page, {UrlFile("Jeux", Address("jeux.html")), UrlFile("Zoo", Address("zoo.html")),
              UrlFile("Ailleurs", Address("localhost", "jeux.html"))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes_.empty(); }, 10000));
  EXPECT_EQ(boxes_[0], DeskString(IDS_ONE_URL_ADDED));
  EXPECT_EQ(SiteCount(), 3);
  EXPECT_TRUE(test::StoredSite(Address("jeux.html")).has_value());
  EXPECT_TRUE(test::StoredSite(Address("localhost", "jeux.html")).has_value());
  boxes_.clear();
  AnswerMessage();
  Drop(page, {UrlFile("Encore", Address("jeux.html")), UrlFile("Toujours", Address("zoo.html"))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes_.empty(); }, 10000));
  EXPECT_EQ(boxes_[0], DeskString(IDS_ALL_URLS_ADDED));
  EXPECT_EQ(SiteCount(), 3);
  EXPECT_EQ(page->Model().Count(), 3);
  ClickRow(page, QStringLiteral("Le zoo"));
  Shot(QStringLiteral("adults-sites.png"));
  EXPECT_TRUE(told_.empty()) << told_.front();
}

TEST_F(SitesX11Test, AVisitAsAChildShowsOnlyTheSitesWithoutRestrictionEveryHost) {
  {
    CSite zoo;
    zoo.SetUrl(Address("zoo.html"));
    zoo.SetTitle("Le zoo", true);
    ASSERT_TRUE(zoo.CreateItem({}));
  }
  app_->ReloadDeskItemList();
  CAdultSitesPage* page = OpenSitesTab();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->SiteUserId(), kSiteUserNone);

  // As a child sees it: the site shows, another host is refused.
  ClickRow(page, QStringLiteral("Le zoo"));
  EXPECT_EQ(page->BrowserButton()->text(), QStringLiteral("Visite du site..."));
  AnswerVisit(CVisitSiteDlg::kChildView);
  Click(page->BrowserButton());
  ASSERT_TRUE(Shows("Le zoo")) << test::readText(root_.file("upmiq.log"));
  open(Address("localhost", "jeux.html"));
  EXPECT_TRUE(Shows("Joyvale - Page interdite"));

  // Without restriction: both show.
  AnswerVisit(CVisitSiteDlg::kUnrestrictedView);
  Click(page->BrowserButton());
  ASSERT_TRUE(Shows("Le zoo"));
  open(Address("localhost", "jeux.html"));
  EXPECT_TRUE(Shows("Le jeux"));
}

}  // namespace
}  // namespace jv
