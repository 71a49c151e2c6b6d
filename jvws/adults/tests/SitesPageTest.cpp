// The web-sites page offscreen: its rows and buttons, removing (a row whose site is gone never
// takes the current site with it; a site's own picture goes, a shared one stays), Internet
// shortcuts added from files with the messages for those already on the desk, and the site
// operations' limits on addresses and titles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "CAdultListCtrl.h"
#include "CAdultSitesPage.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CShellLinkObject.h"
#include "CVisitSiteDlg.h"
#include "DeskStrings.h"
#include "KidSettingsFixture.h"
#include "SiteOperations.h"
#include "Sitedb.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

// Works the web-sites page over shortcut files and a site database in the test's own folder. A
// test puts sites on the desk, shows the page, selects rows and calls the page's handlers, then
// compares the rows, the desk items in app_, the files and the messages. The rows are the page's
// own copy, so a site can leave the desk items while its row stays. Message boxes end up in
// messages_ and other messages in told_, and the answer to a box or dialog is set before the call
// that opens it.
class SitesPageTest : public test::KidSettingsFixture {
 protected:
  SitesPageTest() { fs::create_directories(GetBaseListFolder()); }
  std::unique_ptr<CAdultSitesPage> ShownPage() {
    auto page = std::make_unique<CAdultSitesPage>(app_);
    page->show();
    return page;
  }
  static QStringList Titles(const CAdultSitesPage& page) {
    QStringList titles;
    for (int row = 0; row < page.Model().Count(); ++row) titles << page.Model().Row(row).title;
    return titles;
  }
  static void Select(CAdultSitesPage& page, const std::vector<int>& rows) {
    QItemSelectionModel* selection = page.List()->selectionModel();
    // The Select flag only adds to what is selected, so the old selection must go first; an empty
    // list then leaves none.
    selection->clearSelection();
    for (int row : rows) selection->select(page.Model().index(row), QItemSelectionModel::Select);
  }
  // An Internet shortcut file outside the base list.
  QString UrlFile(const std::string& name, const std::string& url) {
    const fs::path folder = root_.base() / "favoris";
    fs::create_directories(folder);
    const std::string path = (folder / (name + ".url")).string();
    test::WriteFile(path, "[InternetShortcut]\nURL=" + url + "\n");
    return QString::fromStdString(path);
  }
  std::vector<std::string> SiteUrls() {
    std::vector<std::string> urls;
    for (CSite* site : app_.GetDeskItemList()->GetSites()) urls.push_back(site->GetUrl());
    // Sorted so that the desk's own order does not matter; expected lists are written in the same
    // order.
    std::sort(urls.begin(), urls.end());
    return urls;
  }
};

TEST_F(SitesPageTest, RowsAndButtonsFollowTheSitesAndTheSelection) {
  AddProgram("Dessin");
  AddSite("http://b.fr/", "Bateaux");
  AddSite("http://a.fr/", "avions");
  auto page = ShownPage();
  // A lower-case a sorts after a capital B by byte, so this order shows that titles are sorted
  // without regard to case. The program gets no row.
  EXPECT_EQ(Titles(*page), (QStringList{"avions", "Bateaux"}));
  EXPECT_NE(page->SiteUserId(), kSiteUserNone);
  struct Case {
    const char* what;
    std::vector<int> rows;
    bool remove, settings;
    const char* browser;
  };
  // Removing needs at least one row, the settings exactly one. The browser button visits a site
  // only with one row; with none or two it just starts the browser.
  const Case cases[] = {
      {"one", {0}, true, true, "Visite du site..."},
      {"two", {0, 1}, true, false, "Lancement du navigateur"},
      {"none", {}, false, false, "Lancement du navigateur"},
  };
  for (const Case& c : cases) {
    Select(*page, c.rows);
    EXPECT_EQ(page->RemoveButton()->isEnabled(), c.remove) << c.what;
    EXPECT_EQ(page->SettingsButton()->isEnabled(), c.settings) << c.what;
    EXPECT_EQ(page->BrowserButton()->text().toStdString(), c.browser) << c.what;
  }
  EXPECT_TRUE(page->AddButton()->isEnabled());
  EXPECT_TRUE(page->ImportButton()->isEnabled());
}

TEST_F(SitesPageTest, RemovingDeletesTheSitesFilesOwnPictureAndRecordButNeverAnother) {
  AddSite("http://a.fr/", "Avions");
  AddSite("http://b.fr/", "Bateaux");
  AddSite("http://c.fr/", "Cirque");
  const std::string base = GetBaseListFolder();
  // Avions has a picture of its own; every site shares the default picture file.
  const std::string shared = (root_.base() / "partagee.bmp").string();
  test::WriteFile(shared, "BM");
  CSite* avions = app_.GetDeskItemList()->FindSiteByUrl("http://a.fr/");
  ASSERT_NE(avions, nullptr);
  // A picture in the base list folder under the item's own name belongs to that site and goes with
  // it.
  const std::string own = base + "/" + avions->GetItemName() + ".bmp";
  test::WriteFile(own, "BM");
  const std::string avionsFile = avions->GetFullPath();
  auto page = ShownPage();
  ASSERT_EQ(Titles(*page), (QStringList{"Avions", "Bateaux", "Cirque"}));

  // Bateaux goes from the desk items behind the page's back; Cirque is the current site.
  CJVShortcutList* items = app_.GetDeskItemList();
  CSite* cirque = items->FindSiteByUrl("http://c.fr/");
  // Only the object leaves the list here: the file stays, as the reload at the end shows, and so
  // does the page's row 1, which now stands for no site.
  items->DeleteAt(items->Find(items->FindSiteByUrl("http://b.fr/")));
  app_.SetCurrentSite(cirque);
  Select(*page, {0, 1});
  AnswerNextMessage(QMessageBox::Ok);
  page->OnRemove();
  ASSERT_EQ(messages_.size(), 1u);
  // The question counts the selected rows, so Bateaux is among the 2 though its site has gone.
  EXPECT_EQ(messages_[0], DeskString(IDS_REMOVE_SITES_QUESTION, "2"));
  EXPECT_EQ(Titles(*page), (QStringList{"Cirque"}));
  EXPECT_EQ(SiteUrls(), (std::vector<std::string>{"http://c.fr/"}));
  EXPECT_FALSE(fs::exists(avionsFile));
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(shared));
  EXPECT_EQ(app_.GetCurrentSite(), nullptr);
  // Read afresh: Bateaux's files were never the page's to delete.
  app_.ReloadDeskItemList();
  EXPECT_EQ(SiteUrls(), (std::vector<std::string>{"http://b.fr/", "http://c.fr/"}));
}

TEST_F(SitesPageTest, InternetShortcutsAlreadyOnTheDeskAreToldApart) {
  AddSite("http://deja.fr/", "Déjà");
  AddSite("http://aussi.fr/", "Aussi");
  auto page = ShownPage();
  struct Case {
    const char* what;
    QStringList files;
    const char* message;  // none: no message
    std::vector<std::string> added;
  };
  const Case cases[] = {
      {"one of three there",
       {UrlFile("Un", "http://un.fr/"), UrlFile("Deja", "HTTP://DEJA.FR"),
        UrlFile("Deux", "http://deux.fr/")},
       "L'un de ces URL a déjà été ajouté à Joyvale. Vous ne pouvez pas l'ajouter à nouveau.",
       {"http://deux.fr/", "http://un.fr/"}},
      {"two, both there",
       {UrlFile("Deja", "http://deja.fr/"), UrlFile("Aussi", "http://aussi.fr/")},
       "Tous les URL de site ont déjà été ajoutés à Joyvale. Vous ne pouvez pas les ajouter à "
       "nouveau.",
       {}},
      {"one, there",
       {UrlFile("Un", "http://un.fr/")},
       "La page de démarrage de ce site Web a déjà été ajoutée à Joyvale. Vous ne pouvez pas "
       "l'ajouter à nouveau.",
       {}},
      {"a shortcut to one", {}, nullptr, {"http://lien.fr/"}},
  };
  const QString target = UrlFile("Lien", "http://lien.fr/");
  // UrlFile makes the favoris folder the link is written into. The link points to a .url file, and
  // the site takes the address inside that file.
  const std::string link = (root_.base() / "favoris/Lien.lnk").string();
  ASSERT_EQ(CShellLinkObject::CreateShortcut(target.toStdString(), link, "Lien"), S_OK);
  for (const Case& c : cases) {
    const std::vector<std::string> before = SiteUrls();
    messages_.clear();
    if (c.message) AnswerNextMessage();
    page->AddSitesFromFiles(c.files.isEmpty() ? QStringList{QString::fromStdString(link)}
                                              : c.files);
    if (c.message) {
      ASSERT_EQ(messages_.size(), 1u) << c.what;
      EXPECT_EQ(messages_[0], c.message) << c.what;
    }
    std::vector<std::string> added;
    for (const std::string& url : SiteUrls()) {
      if (std::find(before.begin(), before.end(), url) == before.end()) added.push_back(url);
    }
    EXPECT_EQ(added, c.added) << c.what;
    EXPECT_EQ(page->Model().Count(), int(SiteUrls().size())) << c.what;
  }
}

TEST_F(SitesPageTest, ASiteListDroppedWithShortcutsIsImportedAndTheShortcutsAdded) {
  auto page = ShownPage();
  const std::string list = (root_.base() / "favoris/liste.JVC").string();
  // StartPage becomes the site's address and UrlName its title; URLDirLevel, the folder above, is
  // not taken as the address.
  test::WriteFile(list,
                  "<VER MAJ=\"1\" MIN=\"0\">\n<QRLY URLDirLevel=\"http://liste.fr/\" "
                  "StartPage=\"http://liste.fr/jeux/\" UrlName=\"Liste\" AccessLevel=\"2\" "
                  "Icon=\"3\" EnableJava=\"0\" EnableScripts=\"1\" EnableForms=\"0\">\n");
  page->AddSitesFromFiles(
      {UrlFile("Un", "http://un.fr/"), QString::fromStdString(list), QString()});
  EXPECT_EQ(SiteUrls(), (std::vector<std::string>{"http://liste.fr/jeux/", "http://un.fr/"}));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Titles(*page), (QStringList{"Liste", "Un"}));
}

TEST_F(SitesPageTest, ShortcutAddressesAreTakenWholeUpToTheLimitAndTitlesCutOnCharacters) {
  auto page = ShownPage();
  // An address of 256 characters is no site; one of 255 is, as the file gives it.
  const std::string longUrl = "http://long.fr/" + std::string(256 - 15, 'x');
  const std::string fitting = "http://long.fr/" + std::string(255 - 15, 'y');
  ASSERT_EQ(longUrl.size(), 256u);
  // True does not mean that a site was added: the refusal shows only in told_ and in the unchanged
  // list of sites.
  EXPECT_TRUE(AddUrlFile(app_, UrlFile("Trop long", longUrl).toStdString()));
  EXPECT_EQ(told_, (std::vector<std::string>{DeskString(IDS_INVALID_URL)}));
  EXPECT_TRUE(AddUrlFile(app_, UrlFile("Juste", fitting).toStdString()));
  EXPECT_EQ(SiteUrls(), (std::vector<std::string>{fitting}));
  // A file named with 31 letters and an accented letter keeps 32 characters, the accent whole.
  const std::string name = std::string(31, 'a') + "éèà";
  EXPECT_TRUE(AddUrlFile(app_, UrlFile(name, "http://accents.fr/").toStdString()));
  CSite* site = app_.GetDeskItemList()->FindSiteByUrl("http://accents.fr/");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetTitle(), std::string(31, 'a') + "é");
  // Both sites were added without going through the page, which still has a row for each.
  EXPECT_EQ(page->Model().Count(), 2);
  EXPECT_EQ(app_.GetCurrentSite(), site);
}

TEST_F(SitesPageTest, AtTheLimitAddingIsOffWhileImportingStaysOn) {
  auto page = ShownPage();
  // Rows stand in for 299 sites: writing that many files takes long on a slow disk.
  for (int n = 0; n < kMaxSites - 1; ++n) {
    page->AddItem(CImage(), QStringLiteral("Site %1").arg(n), QString(), QVariant());
  }
  EXPECT_TRUE(page->AddButton()->isEnabled());
  page->AddSitesFromFiles({UrlFile("Dernier", "http://dernier.fr/")});
  EXPECT_EQ(page->Model().Count(), kMaxSites);
  EXPECT_FALSE(page->AddButton()->isEnabled());
  EXPECT_TRUE(page->ImportButton()->isEnabled());
  AnswerNextMessage();
  // Called directly since the button is off: the handler checks the limit again by itself.
  page->OnAdd();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], DeskString(IDS_SITES_LIMIT));
}

TEST_F(SitesPageTest, VisitsFilterAsTheChosenViewAndTheChoiceIsRemembered) {
  AddSite("http://a.fr/", "Avions");
  auto page = ShownPage();
  // No browser is installed in the test's root: the visits stop after choosing the filter.
  CSite::SetMessageShower([](unsigned, bool) {});
  const auto active = [] { return SitedbGetActiveUser(TheSiteDatabase().GetHandle()); };
  struct Case {
    const char* what;
    std::vector<int> rows;
    int answer;  // the visit choice: 0 as a child, 1 without restriction, -1 Cancel
    bool dontAsk;
    uint32_t activeUser;  // 0: the page's own user
  };
  // The rows depend on their order: the third stores both the view and not to ask again, so the
  // fourth goes unrestricted without a dialog. An answer of -2 means that no dialog is expected.
  const Case cases[] = {
      {"nothing selected", {}, -2, false, kSiteUserUnfiltered},
      {"as a child", {0}, CVisitSiteDlg::kChildView, false, 0},
      {"without restriction, not asked again",
       {0},
       CVisitSiteDlg::kUnrestrictedView,
       true,
       kSiteUserUnfiltered},
      {"not asked: without restriction", {0}, -2, false, kSiteUserUnfiltered},
  };
  for (const Case& c : cases) {
    // Clears what the visit before left active, so the check below sees this visit's filter alone.
    ClearSiteDatabaseUser();
    Select(*page, c.rows);
    bool asked = false;
    if (c.answer != -2) {
      test::WhenShown<CVisitSiteDlg>([&](CVisitSiteDlg& dialog) {
        asked = true;
        dialog.ViewButton(CVisitSiteDlg::View(c.answer))->setChecked(true);
        dialog.DontAskCheck()->setChecked(c.dontAsk);
        dialog.accept();
      });
    }
    page->OnVisit();
    EXPECT_EQ(asked, c.answer != -2) << c.what;
    EXPECT_EQ(active(), c.activeUser ? c.activeUser : uint32_t(page->SiteUserId())) << c.what;
  }
  EXPECT_FALSE(CVisitSiteDlg::ShouldAsk());
  EXPECT_FALSE(CVisitSiteDlg::KidsEyeViewSetting());
  // The shower is static and would otherwise stay set for the tests that run after this one.
  CSite::SetMessageShower({});
}

TEST_F(SitesPageTest, AFavoritesFolderIsTheDownloadFolderElseHome) {
  const fs::path home = root_.base() / "maison";
  fs::create_directories(home / ".config");
  // Both variables point into the test's root, so the folders and user-dirs.dirs of whoever runs
  // the tests play no part.
  root_.set("HOME", home.string());
  root_.set("XDG_CONFIG_HOME", (home / ".config").string());
  EXPECT_EQ(CAdultSitesPage::FavoritesFolder().toStdString(), home.string());
  test::WriteFile((home / ".config/user-dirs.dirs").string(),
                  "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
  EXPECT_EQ(CAdultSitesPage::FavoritesFolder().toStdString(), home.string());  // not made yet
  // Now that the folder named in user-dirs.dirs exists it wins over home, with $HOME filled in and
  // the accents kept.
  fs::create_directories(home / "Téléchargements");
  EXPECT_EQ(CAdultSitesPage::FavoritesFolder().toStdString(), (home / "Téléchargements").string());
}

}  // namespace
}  // namespace jv
