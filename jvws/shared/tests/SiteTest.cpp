// Web-site items and the site-database gateway over a real site database and settings store
// in a temporary root.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CImage.h"
#include "CKid.h"
#include "CKidList.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskItemLookup.h"
#include "DeskStrings.h"
#include "IconFiles.h"
#include "IniSettings.h"
#include "MessageReport.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

// The desk's sites, in list order.
class FakeSites : public DeskItemLookup {
 public:
  bool IsEmpty() const override { return sites.empty(); }
  // Returns the first match by file name. `record` may be null, and it is left alone when nothing
  // matches.
  bool FindItemByFileName(const std::string& name, uint32_t* record) const override {
    for (CSite* site : sites) {
      if (site->GetFileName() == name) {
        if (record) *record = static_cast<uint32_t>(site->m_recordId);
        return true;
      }
    }
    return false;
  }
  std::vector<CSite*> GetSites() const override { return sites; }

  // Not owned: the fixture's owned_ keeps the sites alive.
  std::vector<CSite*> sites;
};

// Gives each test a temporary root, a recorder for reported messages and a fake desk list. Tests
// add sites through addSite, which goes through the real CreateItem, then look at the database
// with recordOf or at the files themselves. root_ is declared first, so it is destroyed after the
// sites and the list that points to them.
class SiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageReporter([this](const std::string& text) { messages_.push_back(text); });
    // Site files are written into this folder; without it CreateItem fails, as
    // SiteWithoutItsFileIsNotAdded shows.
    fs::create_directories(GetBaseListFolder());
  }
  // The reporter, the two CSite hooks and the database outlive a single test. The hooks may hold
  // lambdas that refer to a test's locals, and the database has its files under root_, so all are
  // let go before the fixture is destroyed.
  void TearDown() override {
    SetMessageReporter(previous_);
    CSite::SetConnectionStateSource(nullptr);
    CSite::SetMessageShower(nullptr);
    TheSiteDatabase().Close();
  }
  // A new site of the desk, added to the database with its file.
  CSite* addSite(const std::string& url, const std::string& title) {
    auto site = std::make_unique<CSite>();
    site->SetUrl(url);
    site->SetTitle(title, true);
    if (!site->CreateItem({})) return nullptr;
    owned_.push_back(std::move(site));
    items_.sites.push_back(owned_.back().get());
    return owned_.back().get();
  }
  SitedbHandle db() { return TheSiteDatabase().GetHandle(); }
  // Gives 0 when the address is not found, so 0 reads as "no record" in the tests.
  uint32_t recordOf(const std::string& url) {
    uint32_t record = 0;
    SiteData data;
    return SitedbFindSite(db(), url.c_str(), &record, &data) == 0 ? record : 0;
  }

  TestRoot root_;
  MessageReporter previous_;
  std::vector<std::string> messages_;
  std::vector<std::unique_ptr<CSite>> owned_;
  FakeSites items_;
};

TEST_F(SiteTest, SiteFileRoundTrip) {
  CSite* site = addSite("http://www.example.com/a/b/c/page.html", "Exemple");
  ASSERT_NE(site, nullptr);
  EXPECT_NE(site->m_recordId, 0);
  EXPECT_EQ(site->GetItemName(), "Raccourci vers Exemple");
  EXPECT_TRUE(fs::exists(GetBaseListFolder() + "/Raccourci vers Exemple.url"));
  site->SetUrlDirectoryLevel(12, true);
  site->m_accessLevel = 1;
  site->m_scriptsAllowed = 0;
  site->m_formsAllowed = 1;
  site->m_javaAllowed = 1;
  site->SetOrder(4);
  site->WriteSettingsFile();
  const std::string file = site->GetFullPath();
  EXPECT_NE(ReadFile(file).find("UrlDirectoryLevel=12"), std::string::npos);

  // A second object reads the file, so every value below comes from disk and not from the first
  // site's memory.
  CSite back;
  ASSERT_TRUE(back.CreateItem(file));
  EXPECT_EQ(back.GetUrl(), site->GetUrl());
  EXPECT_EQ(back.GetUrlDirectoryLevel(), 12);
  EXPECT_EQ(back.GetScope(), "http://www.example.com/");
  EXPECT_EQ(back.m_accessLevel, 1);
  EXPECT_EQ(back.GetAccessCode(), 2);
  EXPECT_EQ(back.m_scriptsAllowed, 0);
  EXPECT_EQ(back.m_formsAllowed, 1);
  EXPECT_EQ(back.m_javaAllowed, 1);
  // Reading the file must give the same record id, not a second record for the same address.
  EXPECT_EQ(back.m_recordId, site->m_recordId);
  EXPECT_EQ(back.GetOrder(), 4);
  EXPECT_EQ(back.GetTitle(), "Exemple");
  EXPECT_EQ(back.GetItemName(), "Raccourci vers Exemple");
  EXPECT_EQ(back.GetFileName(), "Raccourci vers Exemple.url");
}

// The picture an adult chose from a file comes back with the site: the file and the picture
// number are kept in the site's file, and the tile shows that picture, not the default one.
TEST_F(SiteTest, AChosenPictureIsReadBackFromTheSiteFile) {
  // One icon file with two plain pictures, red as number 0 and blue as number 1. With plain
  // colours a single pixel tells which picture was loaded.
  const fs::path ico = root_.base() / "deux.ico";
  const QByteArray icons = IconFileOf({Plain(qRgb(255, 0, 0)), Plain(qRgb(0, 0, 255))});
  WriteFile(ico, icons.toStdString());
  const fs::path png = root_.base() / "vert.png";
  ASSERT_TRUE(Plain(qRgb(0, 255, 0)).save(QString::fromStdString(png.string())));
  // A program's Desktop Entry names its icon in the theme.
  const fs::path theme = root_.base() / "shared" / "icons" / "hicolor" / "32x32" / "apps";
  fs::create_directories(theme);
  ASSERT_TRUE(Plain(qRgb(255, 255, 0)).save(QString::fromStdString((theme / "jeu.png").string())));
  const fs::path entry = root_.base() / "jeu.desktop";
  WriteFile(entry, "[Desktop Entry]\nType=Application\nName=Jeu\nExec=jeu\nIcon=jeu\n");
  struct Case {
    fs::path file;
    int index;
    QRgb colour;
  } cases[] = {{ico, 0, qRgb(255, 0, 0)},
               {ico, 1, qRgb(0, 0, 255)},
               {png, 0, qRgb(0, 255, 0)},
               {entry, 0, qRgb(255, 255, 0)}};
  CSite* site = addSite("http://www.example.com/", "Exemple");
  ASSERT_NE(site, nullptr);
  for (const Case& c : cases) {
    const std::string where = c.file.filename().string() + " " + std::to_string(c.index);
    site->SetIconFile(c.file.string(), c.index);
    site->WriteSettingsFile();
    CSite back;
    ASSERT_TRUE(back.CreateItem(site->GetFullPath())) << where;
    // -1 means that no numbered built-in picture is chosen: the picture comes from the file.
    EXPECT_EQ(back.GetIconID(), -1) << where;
    CImage* picture = back.GetImage();
    ASSERT_NE(picture, nullptr) << where;
    EXPECT_FALSE(picture->IsFromResource()) << where;
    EXPECT_EQ(picture->Bitmap().pixel(16, 16), c.colour) << where;
  }
  // A picture number the file does not hold gives the default picture (the test art has
  // picture 1810).
  ASSERT_EQ(
      WriteSettingInt(DeskString(IDS_SITE_DEFAULTS_SECTION), DeskString(IDS_SITE_ICON_ID), 10), 0);
  // The icon file holds pictures 0 and 1, so 7 is out of range. Loading still succeeds and gives
  // the default.
  site->SetIconFile(ico.string(), 7);
  site->WriteSettingsFile();
  CSite missing;
  ASSERT_TRUE(missing.CreateItem(site->GetFullPath()));
  ASSERT_NE(missing.GetImage(), nullptr);
  EXPECT_TRUE(missing.GetImage()->IsFromResource());
  EXPECT_EQ(missing.GetImage()->GetSource(), QStringLiteral("1810"));
}

TEST_F(SiteTest, AccessCodesAndSiteData) {
  const struct {
    int level;
    // For levels 0 to 2 the code is 3 minus the level, so 0 gives 3 and 2 gives 1. A level outside
    // that range, above or below, gives 0.
    int code;
  } cases[] = {{0, 3}, {1, 2}, {2, 1}, {7, 0}, {-1, 0}};
  CSite site;
  for (const auto& c : cases) {
    site.m_accessLevel = c.level;
    EXPECT_EQ(site.GetAccessCode(), c.code) << c.level;
  }
  site.m_accessLevel = 2;
  site.m_formsAllowed = 0;
  site.m_scriptsAllowed = 1;
  site.m_javaAllowed = 0;
  site.SetUrlDirectoryLevel(3, false);
  // The database stores the opposite sense of the site's switches: formsAllowed 0 becomes
  // formsBlocked 1, and scriptsAllowed 1 becomes scriptsBlocked 0.
  const SiteData data = site.GetSiteData();
  EXPECT_EQ(data.accessCode, 1);
  EXPECT_EQ(data.urlLevel, 3);
  EXPECT_EQ(data.formsBlocked, 1);
  EXPECT_EQ(data.scriptsBlocked, 0);
  EXPECT_EQ(data.javaBlocked, 1);
  // New sites take the adults' defaults.
  WriteSettingInt(DeskString(IDS_SITE_DEFAULTS_SECTION), "SiteAccessLevel", 0);
  WriteSettingInt(DeskString(IDS_SITE_DEFAULTS_SECTION), "SiteEnableJAVA", 0);
  CSite fresh;
  EXPECT_EQ(fresh.m_accessLevel, 0);
  EXPECT_EQ(fresh.m_javaAllowed, 0);
  EXPECT_EQ(fresh.GetItemExtension(), "url");
}

TEST_F(SiteTest, FindUrlDirectoryLevel) {
  CSite site;
  const std::string url = "http://www.Example.com/un/deux/trois/page.html";
  // Counts the folders between the page's own folder and the scope: from /un/deux/trois/ up to
  // /un/ is two steps. The host matches although one is written Example and the other example.
  EXPECT_EQ(site.FindUrlDirectoryLevel(url, "http://www.example.com/un/"), 2);
  EXPECT_EQ(site.FindUrlDirectoryLevel(url, "http://www.example.com/un/deux/trois/"), 0);
  EXPECT_EQ(site.FindUrlDirectoryLevel(url, url), 0);
  // An address that is not above the page, or an empty one, also gives 0, so 0 does not by itself
  // prove a match.
  EXPECT_EQ(site.FindUrlDirectoryLevel(url, "http://autre.example/"), 0);
  EXPECT_EQ(site.FindUrlDirectoryLevel(url, ""), 0);
  site.SetUrl(url);
  site.SetUrlDirectoryLevel(1, true);
  EXPECT_EQ(site.GetScope(), "http://www.Example.com/un/deux/");
  // With both arguments empty the site's own address and scope are used, which gives back the
  // level 1 set above.
  EXPECT_EQ(site.FindUrlDirectoryLevel({}, {}), 1);
  EXPECT_EQ(site.GetScope(), "http://www.Example.com/un/deux/");  // unchanged
}

TEST_F(SiteTest, ImportingAnInternetShortcut) {
  // Makes an address of 19 + 150 = 169 characters, long enough to show a short read buffer.
  const std::string address(150, 'a');
  const fs::path file = root_.base() / "Mon site.url";
  WriteFile(file, "[InternetShortcut]\nURL=http://mon.example/" + address + "\n");
  CSite site;
  ASSERT_TRUE(site.ImportShortcutFile(file.string()));
  // The title is the file's name without its extension; the shortcut file itself holds no title.
  EXPECT_EQ(site.GetTitle(), "Mon site");
  EXPECT_EQ(site.GetItemName(), "Raccourci vers Mon site");
  // Read whole: a cut address would be another site.
  EXPECT_EQ(site.GetUrl(), "http://mon.example/" + address);
  // Importing does the whole job of adding: the record and the site's own file both exist without
  // a separate CreateItem.
  EXPECT_NE(recordOf(site.GetUrl()), 0u);
  EXPECT_TRUE(fs::exists(GetBaseListFolder() + "/Raccourci vers Mon site.url"));
}

// A site whose file cannot be written is no site: the database forgets it again.
TEST_F(SiteTest, SiteWithoutItsFileIsNotAdded) {
  // SetUp made this folder. Removing it lets the address pass its checks and makes the later file
  // write fail.
  fs::remove_all(GetBaseListFolder());
  CSite site;
  site.SetUrl("http://www.example.com/");
  site.SetTitle("Sans fichier", true);
  EXPECT_FALSE(site.CreateItem({}));
  EXPECT_EQ(recordOf("http://www.example.com/"), 0u);
}

TEST_F(SiteTest, RefusedSiteLeavesNoFile) {
  ASSERT_NE(addSite("http://www.example.com/", "Premier"), nullptr);
  // Drops anything reported while the first site was added, so the count below is for the refusal
  // alone.
  messages_.clear();
  CSite again;
  // Same address, different title: the address is what makes a site a duplicate, and no file may
  // appear under the new title.
  again.SetUrl("http://www.example.com/");
  again.SetTitle("Encore", true);
  EXPECT_FALSE(again.CreateItem({}));
  EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/Raccourci vers Encore.url"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], DeskString(IDS_SITE_ALREADY_ADDED));

  const struct {
    const char* url;
    uint32_t message;
  } refusals[] = {{"gopher://trou.example/", IDS_SCHEME_NOT_SUPPORTED},
                  {"pas une adresse", IDS_INVALID_URL}};
  // Each refusal must report exactly one message, so the list is emptied on each round. The two
  // cases differ: the first address is well formed but has an unsupported scheme, the second is no
  // address at all.
  for (const auto& r : refusals) {
    messages_.clear();
    CSite site;
    site.SetUrl(r.url);
    site.SetTitle("Refus", true);
    EXPECT_FALSE(site.CreateItem({})) << r.url;
    ASSERT_EQ(messages_.size(), 1u) << r.url;
    EXPECT_EQ(messages_[0], DeskString(r.message)) << r.url;
  }
  EXPECT_FALSE(fs::exists(GetBaseListFolder() + "/Raccourci vers Refus.url"));
}

TEST_F(SiteTest, OpenInBrowserChecks) {
  unsigned shown = 0;
  bool asChild = false;
  // Catches the message that would be shown, and whether it was meant for a child.
  CSite::SetMessageShower([&](unsigned id, bool child) {
    shown = id;
    asChild = child;
  });
  CSite site;
  // No browser in the install folder.
  EXPECT_FALSE(site.OpenInBrowser({}, true));
  EXPECT_EQ(shown, unsigned(IDS_BROWSER_NOT_INSTALLED));

  // An executable stub gets past the browser check, so that the cases below reach the connection
  // check.
  const fs::path browser = fs::path(GetInstallPath()) / "jbrowser";
  WriteFile(browser, "#!/bin/sh\nexit 0\n");
  fs::permissions(browser, fs::perms::owner_all);
  const std::string general = DeskString(IDS_GENERAL_SECTION);
  // Setting 1 expects a modem and 0 a network, as the matching pairs in `quiet` show. On a
  // mismatch an adult is told which conflict it is, while a child gets the same general message
  // for both.
  const struct {
    int system;   // flags the system reports
    int setting;  // "InternetConnectionType"
    int aol;      // "AOLBeingUsed"
    bool adult;
    unsigned message;
    bool child;
  } cases[] = {
      {CSite::kConnectionLan, 1, 0, false, IDS_CHILD_NO_CONNECTION, true},
      {CSite::kConnectionLan, 1, 0, true, IDS_MODEM_CONFLICT, false},
      {CSite::kConnectionModem, 0, 0, true, IDS_LAN_CONFLICT, false},
      {CSite::kConnectionModem, 0, 0, false, IDS_CHILD_NO_CONNECTION, true},
  };
  for (const auto& c : cases) {
    CSite::SetConnectionStateSource([&] { return c.system; });
    WriteSettingInt(general, DeskString(IDS_INTERNET_CONNECTION_TYPE), c.setting);
    WriteSettingInt(general, DeskString(IDS_AOL_BEING_USED), c.aol);
    // Reset on each round, or a message left from the previous case could pass for this one.
    shown = 0;
    EXPECT_FALSE(site.OpenInBrowser({}, c.adult));
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(asChild, c.child);
  }
  // No conflict: matching settings, no flags (no network information), or the AOL software.
  const struct {
    int system;
    int setting;
    int aol;
  } quiet[] = {{CSite::kConnectionModem, 1, 0},
               {CSite::kConnectionLan, 0, 0},
               {0, 1, 0},
               {CSite::kConnectionLan, 1, 1}};
  // Asks CheckConnectionType directly, where 0 means no conflict. The last row has the same system
  // and setting as the first conflict case above and differs just in the AOL flag, which turns the
  // check off.
  for (const auto& q : quiet) {
    CSite::SetConnectionStateSource([&] { return q.system; });
    WriteSettingInt(general, DeskString(IDS_INTERNET_CONNECTION_TYPE), q.setting);
    WriteSettingInt(general, DeskString(IDS_AOL_BEING_USED), q.aol);
    EXPECT_EQ(CSite::CheckConnectionType(), 0);
  }
  // The TCP/IP check, when asked for, passes on a system that makes sockets.
  WriteSettingInt(general, DeskString(IDS_ENABLE_TCPIP_CHECK), 1);
  EXPECT_TRUE(CSite::IsTcpIpInstalled());
}

TEST_F(SiteTest, DatabaseFolderIsWrittenOnFirstOpen) {
  // Opening alone, with no site added, has to choose the folder, store it in the settings and
  // create it.
  TheSiteDatabase().Open();
  ASSERT_TRUE(TheSiteDatabase().IsOpen());
  std::string folder;
  ReadSettingString("", DeskString(IDS_PROXY_DATABASE_PATH), &folder, "");
  EXPECT_EQ(folder, GetChildrenFolder() + "Liste de base/Database");
  EXPECT_TRUE(fs::is_directory(folder));
  // A database just opened has no active user until one is set.
  EXPECT_EQ(SitedbGetActiveUser(db()), uint32_t(kSiteUserNone));
}

TEST_F(SiteTest, SynchronizeMendsRecordIdsAndDropsStrangers) {
  CSite* kept = addSite("http://garde.example/", "Garde");
  ASSERT_NE(kept, nullptr);
  const int rightId = kept->m_recordId;
  // The file now names a record that is not the site's, while the database still holds the right
  // one under the same address.
  kept->m_recordId = rightId + 1000;  // a stale id in the site file
  kept->WriteSettingsFile();
  uint32_t stranger = 0;
  // Added straight to the database, so no desk item stands behind this record.
  ASSERT_EQ(SitedbAddSite(db(), "http://inconnu.example/", nullptr, &stranger), 0);

  SyncSiteDatabase(nullptr, &items_);
  EXPECT_EQ(kept->m_recordId, rightId);
  // The mended id must reach the site's file as well as the object in memory, or the stale id
  // would return at the next load.
  CSite reread;
  reread.CreateItem(kept->GetFullPath());
  EXPECT_EQ(reread.m_recordId, rightId);
  EXPECT_EQ(recordOf("http://inconnu.example/"), 0u);
  EXPECT_NE(recordOf("http://garde.example/"), 0u);
  // Without the desk's list nothing is taken for a stranger.
  SyncSiteDatabase(nullptr, nullptr);
  EXPECT_NE(recordOf("http://garde.example/"), 0u);
}

// Fills the database and the fake list with 1500 matching sites and checks that synchronizing
// leaves the records as they are. The sites go in through the database call, not addSite, so no
// site files are written.
TEST_F(SiteTest, ManySitesSynchronizeWithoutRebuild) {
  TheSiteDatabase().Open();
  for (int i = 0; i < 1500; ++i) {
    auto site = std::make_unique<CSite>();
    site->SetUrl("http://site" + std::to_string(i) + ".example/");
    uint32_t record = 0;
    const SiteData data = site->GetSiteData();
    ASSERT_EQ(SitedbAddSite(db(), site->GetUrl().c_str(), &data, &record), 0);
    site->m_recordId = static_cast<int>(record);
    // The raw pointer must be taken before the move on the next line, which leaves `site` null.
    items_.sites.push_back(site.get());
    owned_.push_back(std::move(site));
  }
  // Kept for comparison: the same id afterwards shows that the record was not made again.
  const uint32_t firstRecord = recordOf("http://site0.example/");
  SyncSiteDatabase(nullptr, &items_);
  // A rebuild would have made every record again.
  EXPECT_EQ(recordOf("http://site0.example/"), firstRecord);
  EXPECT_EQ(SitedbGetSiteCount(db()), 1500u);
}

TEST_F(SiteTest, RebuildKeepsEveryKidValueAndTheUser) {
  // Replaces the fixture's recorder for this test, as messages do not matter here; TearDown still
  // restores the reporter from before.
  SetMessageReporter([](const std::string&) {});
  fs::create_directories(GetChildrenFolder() + "Anne");
  const std::string ini =
      "[Joyvale]\nPassword=$y$x\nPasswordEnabled=1\nWebDisconnect=1200\nDesk=3\nUserID=5\n";
  // Written before the CKidList is constructed, since the list reads the children's folders at
  // that point.
  WriteFile(GetChildrenFolder() + "Anne/kid.ini", ini);
  CSite* site = addSite("http://reparer.example/", "Réparer");
  ASSERT_NE(site, nullptr);
  CKidList kids;
  TheSiteDatabase().Rebuild(&kids, &items_);
  ASSERT_TRUE(TheSiteDatabase().IsOpen());
  EXPECT_NE(recordOf("http://reparer.example/"), 0u);
  const std::string after = ReadFile(GetChildrenFolder() + "Anne/kid.ini");
  // Looks for each line on its own, so the rebuild may reorder the file or add keys, but must not
  // lose or change one of these.
  for (const char* line :
       {"Password=$y$x", "PasswordEnabled=1", "WebDisconnect=1200", "Desk=3", "UserID=5"}) {
    EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
  }
  EXPECT_NE(kids.FindByUserID(5), nullptr);
  EXPECT_FALSE(TheSiteDatabase().IsRebuilding());
}

// The sites the adults refused each child are every child's own choices: a rebuild gives each
// child its own user back, under its own id, with what it was refused.
TEST_F(SiteTest, RebuildKeepsEachChildsUserAndRefusedSites) {
  SetMessageReporter([](const std::string&) {});
  CSite* avions = addSite("http://avions.example/", "Avions");
  CSite* bateaux = addSite("http://bateaux.example/", "Bateaux");
  ASSERT_TRUE(avions && bateaux);
  // Making three users and deleting the middle one leaves a gap. A rebuild that simply numbered
  // the users afresh could give Bruno an id other than the one in his kid.ini.
  const int first = CreateSiteDatabaseUser();
  const int between = CreateSiteDatabaseUser();
  const int third = CreateSiteDatabaseUser();
  DeleteSiteDatabaseUser(between);
  for (auto [name, user] : {std::pair{"Anne", first}, std::pair{"Bruno", third}}) {
    fs::create_directories(GetChildrenFolder() + name);
    WriteFile(GetChildrenFolder() + name + "/kid.ini",
              "[Joyvale]\nUserID=" + std::to_string(user) + "\n");
  }
  CKidList kids;
  // The last argument 0 refuses the site. Anne is refused one site and Bruno the other, so swapped
  // or merged choices would show.
  ASSERT_EQ(SitedbAllowSiteForUser(db(), uint32_t(first), uint32_t(avions->m_recordId), 0), 0);
  ASSERT_EQ(SitedbAllowSiteForUser(db(), uint32_t(third), uint32_t(bateaux->m_recordId), 0), 0);

  TheSiteDatabase().Rebuild(&kids, &items_);
  ASSERT_TRUE(TheSiteDatabase().IsOpen());
  uint32_t* ids = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(SitedbGetUserList(db(), &ids, &count), 0);
  // The database call allocates the list, so it is copied and then given back with
  // SitedbFreeUserList.
  const std::vector<uint32_t> users(ids, ids + count);
  SitedbFreeUserList(ids);
  // Each child's own (the guest, who had none, got one): no other user is left.
  EXPECT_EQ(users.size(), 3u);
  for (const uint32_t id : users) EXPECT_NE(kids.FindByUserID(int(id)), nullptr) << id;
  ASSERT_NE(kids.FindByUserID(first), nullptr);
  EXPECT_EQ(kids.FindByUserID(first)->m_firstName, "Anne");
  ASSERT_NE(kids.FindByUserID(third), nullptr);
  EXPECT_EQ(kids.FindByUserID(third)->m_firstName, "Bruno");
  // All four pairs are checked: a refusal must come back for its own child and must not spread to
  // the other. The table keeps site pointers, not record ids, because the rebuild may give a site
  // a new record.
  const struct {
    int user;
    CSite* site;
    bool allowed;
  } cases[] = {{first, avions, false},
               {first, bateaux, true},
               {third, avions, true},
               {third, bateaux, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    SCOPED_TRACE(c.site->GetUrl());
    ASSERT_NE(c.site->m_recordId, 0);
    int allowed = -1;
    ASSERT_EQ(
        SitedbIsSiteAllowedForUser(db(), uint32_t(c.user), uint32_t(c.site->m_recordId), &allowed),
        0);
    EXPECT_EQ(allowed != 0, c.allowed);
  }
  for (const char* name : {"Anne", "Bruno"}) {
    EXPECT_NE(ReadFile(GetChildrenFolder() + name + "/kid.ini").find("UserID="), std::string::npos);
  }
}

// The family read at the desk's start is not loaded: each child still holds the user its kid.ini
// names, and keeps it with its choices.
TEST_F(SiteTest, ReadingTheFamilyKeepsEachChildsUser) {
  CSite* avions = addSite("http://avions.example/", "Avions");
  ASSERT_NE(avions, nullptr);
  const int user = CreateSiteDatabaseUser();
  // A user that no kid.ini names. Its absence from the list below shows that reading the family
  // clears such leftovers.
  const int nobodys = CreateSiteDatabaseUser();
  fs::create_directories(GetChildrenFolder() + "Anne");
  WriteFile(GetChildrenFolder() + "Anne/kid.ini",
            "[Joyvale]\nUserID=" + std::to_string(user) + "\n");
  ASSERT_EQ(SitedbAllowSiteForUser(db(), uint32_t(user), uint32_t(avions->m_recordId), 0), 0);
  // The construction is the step under test: it reads the children's files and settles their
  // users. The refusal was stored before it and must still hold after it.
  const CKidList kids;
  uint32_t* ids = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(SitedbGetUserList(db(), &ids, &count), 0);
  const std::vector<uint32_t> users(ids, ids + count);
  SitedbFreeUserList(ids);
  EXPECT_EQ(users, std::vector<uint32_t>{uint32_t(user)});
  // Guards the test itself: were the two ids equal, the list check above would prove nothing.
  EXPECT_NE(nobodys, user);
  int allowed = -1;
  ASSERT_EQ(
      SitedbIsSiteAllowedForUser(db(), uint32_t(user), uint32_t(avions->m_recordId), &allowed), 0);
  EXPECT_EQ(allowed, 0);
}

// A site with no record (record id 0) has nothing to delete: no rebuild, every child keeps
// its user and its choices.
TEST_F(SiteTest, DeletingASiteWithoutARecordRebuildsNothing) {
  CSite* avions = addSite("http://avions.example/", "Avions");
  ASSERT_NE(avions, nullptr);
  const int user = CreateSiteDatabaseUser();
  fs::create_directories(GetChildrenFolder() + "Anne");
  WriteFile(GetChildrenFolder() + "Anne/kid.ini",
            "[Joyvale]\nUserID=" + std::to_string(user) + "\n");
  CKidList kids;
  // DeleteSiteFromDatabase takes just the site, so the children and desk items are registered
  // here, where a rebuild could reach them. Both are unset after the call, because `kids` is a
  // local and the registered pointer would outlive it.
  TheSiteDatabase().SetKidList(&kids);
  SetDeskItemLookup(&items_);
  ASSERT_EQ(SitedbAllowSiteForUser(db(), uint32_t(user), uint32_t(avions->m_recordId), 0), 0);
  const int record = avions->m_recordId;

  // Has the address of a site that does have a record, so a deletion that went by address instead
  // of record id would be caught.
  CSite noRecord;
  noRecord.SetUrl("http://avions.example/");
  noRecord.m_recordId = 0;
  DeleteSiteFromDatabase(&noRecord);
  SetDeskItemLookup(nullptr);
  TheSiteDatabase().SetKidList(nullptr);

  // The same record number and the refusal still in place show that nothing was deleted or made
  // again.
  EXPECT_EQ(recordOf("http://avions.example/"), uint32_t(record));
  int allowed = -1;
  ASSERT_EQ(SitedbIsSiteAllowedForUser(db(), uint32_t(user), uint32_t(record), &allowed), 0);
  EXPECT_EQ(allowed, 0);
}

// An empty list of desk items may be one that did not read: nothing is taken for a stranger.
// A site whose address differs from its record's only where the database does not look (the
// host's letter case) keeps its record.
TEST_F(SiteTest, SynchronizingKeepsRecordsTheListDoesNotDisown) {
  CSite* garde = addSite("http://garde.example/", "Garde");
  ASSERT_NE(garde, nullptr);
  const uint32_t record = recordOf("http://garde.example/");
  // The database holds one site and this list none, which taken literally would make that site a
  // stranger.
  FakeSites empty;
  SyncSiteDatabase(nullptr, &empty);
  EXPECT_EQ(recordOf("http://garde.example/"), record);

  // Changes the address in memory alone; the record still has the lower-case host.
  garde->SetUrl("http://GARDE.example/");
  SyncSiteDatabase(nullptr, &items_);
  // The second pass shows that the first one left a stable state: the record is neither dropped
  // nor replaced when the same list comes again.
  SyncSiteDatabase(nullptr, &items_);
  EXPECT_EQ(recordOf("http://garde.example/"), record);
  EXPECT_EQ(garde->m_recordId, int(record));
}

}  // namespace
}  // namespace jv::test
