// The site settings offscreen: the scope and its arrows as the access level and the directory
// level move, the name made from the address, the checks made before OK writes anything, and
// what OK writes into a site, its file and the site database.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>

#include "CJVShortcutList.h"
#include "CSiteSettings.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "KidSettingsFixture.h"
#include "Resources.h"
#include "SettingsFolders.h"
#include "SiteOperations.h"
#include "SiteQueries.h"
#include "SiteSettingsModel.h"
#include "Sitedb.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

// Checks how a site's settings are held, refused and saved, mostly on SiteSettingsModel alone and
// in the last tests by clicking in CSiteSettings. A test fills the model with an address, an
// access level and a name, calls CheckForOk, and calls SaveEdit only when that gives 0. The
// outcome is then read from the CSite, from its file and from the site database. The desk items in
// app_ and that database are the shared state, so sites are added before a model is made to edit
// them.
class SiteSettingsTest : public test::KidSettingsFixture {
 protected:
  SiteSettingsTest() { fs::create_directories(GetBaseListFolder()); }
  CSite* Site(const std::string& url) { return app_.GetDeskItemList()->FindSiteByUrl(url); }
  // Whether a user with no forbidden sites may open `url`.
  bool DatabaseAllows(const std::string& url) {
    // The user is made for this one question and deleted after it, so the answer rests on the
    // sites' records and not on any child's choices.
    const int id = CreateSiteDatabaseUser();
    const bool allowed = test::UserMayOpen(id, url);
    DeleteSiteDatabaseUser(id);
    return allowed;
  }
};

TEST_F(SiteSettingsTest, ScopeArrowsWalkTheDirectoriesOfTheStartPage) {
  SiteSettingsModel model(nullptr);
  model.SetUrl("http://jeux.exemple.fr/a/b/page.htm");
  struct Step {
    const char* what;
    void (*act)(SiteSettingsModel&);
    int level;
    const char* scope;
    bool shown, up, down;
  };
  // The steps share one model, so each starts where the one before stopped. The level counts
  // folders up from the page's own: for /a/b/page.htm, 0 is /a/b/, 1 is /a/ and 2 is the root.
  // Both arrows are off unless the access level is 2.
  const Step steps[] = {
      {"directory and its content", [](SiteSettingsModel& m) { m.SetAccess(1); }, 0,
       "http://jeux.exemple.fr/a/b/", true, false, false},
      {"whole scope", [](SiteSettingsModel& m) { m.SetAccess(2); }, 0,
       "http://jeux.exemple.fr/a/b/", true, true, false},
      {"up once", [](SiteSettingsModel& m) { m.GoUp(); }, 1, "http://jeux.exemple.fr/a/", true,
       true, true},
      {"up to the root", [](SiteSettingsModel& m) { m.GoUp(); }, 2, "http://jeux.exemple.fr/", true,
       false, true},
      {"down once", [](SiteSettingsModel& m) { m.GoDown(); }, 1, "http://jeux.exemple.fr/a/", true,
       true, true},
      {"down to the start", [](SiteSettingsModel& m) { m.GoDown(); }, 0,
       "http://jeux.exemple.fr/a/b/", true, true, false},
      {"up, then a new address",
       [](SiteSettingsModel& m) {
         // Going up first puts the level at 1, so the 0 expected afterwards shows that a new
         // address starts again from its own folder.
         m.GoUp();
         m.SetUrl("http://autre.fr/x/y.htm");
       },
       0, "http://autre.fr/x/", true, true, false},
      {"start page only", [](SiteSettingsModel& m) { m.SetAccess(0); }, 0, "http://autre.fr/x/",
       false, false, false},
  };
  for (const Step& step : steps) {
    step.act(model);
    EXPECT_EQ(model.Fields().level, step.level) << step.what;
    EXPECT_EQ(model.Fields().scope, step.scope) << step.what;
    EXPECT_EQ(model.IsScopeShown(), step.shown) << step.what;
    EXPECT_EQ(model.CanGoUp(), step.up) << step.what;
    EXPECT_EQ(model.CanGoDown(), step.down) << step.what;
  }
}

TEST_F(SiteSettingsTest, ANewSiteTakesTheSiteDefaultsAndItsNameFollowsTheAddressUntilTyped) {
  SiteSettingsModel fresh(nullptr);
  EXPECT_EQ(fresh.Fields().url, "http://");
  EXPECT_EQ(fresh.Fields().access, 0);  // start page only while "SiteAccessLevel" is not set
  EXPECT_FALSE(fresh.Fields().forms);
  EXPECT_FALSE(fresh.Fields().scripts);
  EXPECT_TRUE(fresh.Fields().java);
  EXPECT_EQ(fresh.Caption(), "Ajout - ");

  SiteSettingsModel model(nullptr);
  model.SetUrl("http://www.jeux.fr/dessins/");
  const std::string made = model.Fields().name;
  EXPECT_FALSE(made.empty());
  model.SetUrl("http://www.contes.fr/");
  EXPECT_NE(model.Fields().name, made);
  model.SetName("Mes contes");
  model.SetUrl("http://www.contes.fr/lune/");
  EXPECT_EQ(model.Fields().name, "Mes contes");
  model.SetName("");
  // An emptied name stays empty until this call, which makes one from the address again and lets
  // it follow later addresses.
  model.NameLeftEmpty();
  EXPECT_FALSE(model.Fields().name.empty());
  EXPECT_TRUE(model.NameFollowsUrl());
}

TEST_F(SiteSettingsTest, OkAndAddRefuseWhatTheSiteCannotBe) {
  AddSite("http://deja.fr/", "Déjà");
  AddSite("http://autre.fr/", "Autre");
  CSite* autre = Site("http://autre.fr/");
  ASSERT_NE(autre, nullptr);
  struct Case {
    const char* what;
    bool edit;
    const char* url;
    std::string name;
    uint32_t okMessage;
    uint32_t addMessage;
    bool urlField;
  };
  const Case cases[] = {
      {"a bare scheme", false, "http://", "Nom", IDS_TYPE_START_PAGE, IDS_TYPE_START_PAGE, true},
      {"no scheme nor host", false, "pas une adresse", "Nom", IDS_TYPE_START_PAGE, 0, true},
      {"32 characters", false, "http://neuf.fr/", std::string(32, 'n'), 0, 0, false},
      {"33 characters", false, "http://neuf.fr/", std::string(33, 'n'), IDS_SITE_NAME_TOO_LONG, 0,
       false},
      {"an empty name", false, "http://neuf.fr/", "", 0, IDS_TYPE_SITE_NAME, false},
      {"an address on the desk", false, "HTTP://DEJA.FR", "Nom", 0, IDS_SITE_ALREADY_ADDED, true},
      {"an edit to another site's address", true, "http://deja.fr/", "Autre",
       IDS_SITE_ALREADY_ADDED, 0, true},
      {"an edit to an address the database refuses", true, "ftp://autre.fr/", "Autre",
       IDS_INVALID_URL, 0, true},
      {"an edit keeping its address", true, "http://autre.fr/", "Autre", 0, 0, true},
  };
  for (const Case& c : cases) {
    SiteSettingsModel model(c.edit ? autre : nullptr);
    model.SetUrl(c.url);
    model.SetName(c.name);
    bool urlField = false;
    EXPECT_EQ(model.CheckForOk(app_, &urlField), c.okMessage) << c.what;
    if (c.okMessage != 0) {
      EXPECT_EQ(urlField, c.urlField) << c.what;
    }
    if (c.edit) continue;
    EXPECT_EQ(model.CheckForAdd(app_, &urlField), c.addMessage) << c.what;
    if (c.addMessage != 0) {
      EXPECT_EQ(urlField, c.urlField) << c.what;
    }
  }
  // 32 characters of two bytes each are 32 characters.
  SiteSettingsModel accented(nullptr);
  accented.SetUrl("http://neuf.fr/");
  std::string name;
  // Each letter takes two bytes in UTF-8, 64 in all, so a limit counted in bytes would refuse this
  // name as too long.
  for (int n = 0; n < 32; ++n) name += "é";
  accented.SetName(name);
  bool urlField = false;
  EXPECT_EQ(accented.CheckForOk(app_, &urlField), 0u);
  // Nothing was written by the refusals.
  EXPECT_EQ(autre->GetUrl(), "http://autre.fr/");
  // The edits above were all made on this site, one of them with an address the database refused,
  // so its record must still answer for the old address.
  EXPECT_TRUE(DatabaseAllows("http://autre.fr/"));
}

TEST_F(SiteSettingsTest, ChangingAnEditedSitesAddressMovesItsDatabaseRecord) {
  AddSite("http://ancien.fr/jeux/", "Jeux");
  CSite* site = Site("http://ancien.fr/jeux/");
  ASSERT_NE(site, nullptr);
  // Without this the refusal expected after the save would prove nothing, as the address might
  // never have been open.
  ASSERT_TRUE(DatabaseAllows("http://ancien.fr/jeux/"));
  SiteSettingsModel model(site);
  model.SetUrl("http://nouveau.fr/jeux/page.htm");
  model.SetAccess(2);
  model.GoUp();
  // The blanks at the end are dropped on saving, as the title read below has none.
  model.SetName("Jeux du nouveau site   ");
  bool urlField = false;
  ASSERT_EQ(model.CheckForOk(app_, &urlField), 0u);
  model.SaveEdit(nullptr);

  EXPECT_EQ(site->GetUrl(), "http://nouveau.fr/jeux/page.htm");
  EXPECT_EQ(site->GetScope(), "http://nouveau.fr/");
  EXPECT_EQ(site->GetTitle(), "Jeux du nouveau site");
  EXPECT_FALSE(DatabaseAllows("http://ancien.fr/jeux/"));
  EXPECT_TRUE(DatabaseAllows("http://nouveau.fr/autre/page.htm"));
  // The file says the same when read again.
  CSite read;
  // A second CSite filled from the file alone shows what was written, apart from what the edited
  // object holds in memory.
  ASSERT_TRUE(read.CreateItem(site->GetFullPath()));
  EXPECT_EQ(read.GetUrl(), "http://nouveau.fr/jeux/page.htm");
  EXPECT_EQ(read.GetUrlDirectoryLevel(), 1);
  EXPECT_EQ(read.m_accessLevel, 2);
  EXPECT_EQ(read.m_recordId, site->m_recordId);
}

// An address changed only where the site database does not look (the host's letter case) is
// the same site: its record stays, and so does every child's choice, also once a site goes.
TEST_F(SiteSettingsTest, AnAddressChangedInTheHostsCaseKeepsEveryChildsChoices) {
  AddSite("http://avions.fr/", "Avions");
  AddSite("http://bateaux.fr/", "Bateaux");
  AddKid("Anne");
  CKid* anne = FindKid("Anne");
  ASSERT_NE(anne, nullptr);
  anne->Load();
  const int user = anne->m_userId;
  CSite* avions = Site("http://avions.fr/");
  CSite* bateaux = Site("http://bateaux.fr/");
  ASSERT_TRUE(avions && bateaux);
  // Both sites are refused to Anne so that one can be edited and deleted while the other shows
  // whether her choices outlive it.
  AllowSiteForKid(anne, avions, false);
  AllowSiteForKid(anne, bateaux, false);
  const int bateauxRecord = bateaux->m_recordId;
  // A query that fails makes this false, so only a refusal the database itself reports counts.
  const auto refused = [user](const CSite* site) {
    int allowed = -1;
    return SitedbIsSiteAllowedForUser(TheSiteDatabase().GetHandle(), uint32_t(user),
                                      uint32_t(site->m_recordId), &allowed) == 0 &&
           allowed == 0;
  };

  SiteSettingsModel model(bateaux);
  model.SetUrl("http://BATEAUX.fr/");
  bool urlField = false;
  ASSERT_EQ(model.CheckForOk(app_, &urlField), 0u);
  model.SaveEdit(nullptr);
  EXPECT_EQ(bateaux->GetUrl(), "http://BATEAUX.fr/");
  EXPECT_EQ(bateaux->m_recordId, bateauxRecord);
  EXPECT_TRUE(refused(bateaux));

  ASSERT_TRUE(DeleteSite(app_, bateaux));
  EXPECT_TRUE(refused(avions));
  int stored = -1;
  // Another id here would mean the child had been moved to a different database user, away from
  // the choices stored for this one.
  ReadIniInt(GetKidIniSection(), "UserID", &stored, -1, GetKidIniPath("Anne", true));
  EXPECT_EQ(stored, user);
}

TEST_F(SiteSettingsTest, OkWithoutAChangeWritesNothing) {
  AddSite("http://calme.fr/", "Calme");
  CSite* site = Site("http://calme.fr/");
  ASSERT_NE(site, nullptr);
  const std::string before = test::ReadFile(site->GetFullPath());
  // The contents alone would not show a rewrite with the same bytes, so the time is compared too.
  const auto written = fs::last_write_time(site->GetFullPath());
  CSiteSettings dialog(app_, site, nullptr);
  dialog.show();
  dialog.OkButton()->click();
  // OK with nothing changed closes the dialog as Cancel does, so its caller sees no edit.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(test::ReadFile(site->GetFullPath()), before);
  EXPECT_EQ(fs::last_write_time(site->GetFullPath()), written);
}

TEST_F(SiteSettingsTest, AddKeepsTheDialogOpenForTheNextSite) {
  CSiteSettings dialog(app_, nullptr, nullptr);
  dialog.show();
  // The pictures of the three access levels are there to show.
  for (int id : {201, 202, 203}) {
    EXPECT_FALSE(QPixmap(Resources::findIn(QStringLiteral("Joyvale"), QStringLiteral("BITMAP"), id))
                     .isNull())
        << id;
  }
  EXPECT_FALSE(dialog.NameEdit()->isEnabled());
  EXPECT_FALSE(dialog.AddButton()->isEnabled());
  dialog.UrlEdit()->setText(QStringLiteral("http://www.lune.fr/"));
  EXPECT_TRUE(dialog.NameEdit()->isEnabled());
  EXPECT_TRUE(dialog.AddButton()->isEnabled());
  dialog.AddButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.UrlEdit()->text(), QStringLiteral("http://"));
  EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
  ASSERT_NE(Site("http://www.lune.fr/"), nullptr);
  EXPECT_TRUE(DatabaseAllows("http://www.lune.fr/"));
  // The same address again is refused, with the focus on the address.
  dialog.UrlEdit()->setText(QStringLiteral("http://www.lune.fr"));
  // Set before the click, because the message comes up while the click is still being handled.
  AnswerNextMessage();
  dialog.AddButton()->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], DeskString(IDS_SITE_ALREADY_ADDED));
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 1);
}

}  // namespace
}  // namespace jv
