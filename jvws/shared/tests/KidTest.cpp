// A child's record in a temporary data root: folder names, cut names and folder moves, the
// web time of the day, kid.ini round trips, hidden items, pictures, preferences and the
// stored password.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "CImage.h"
#include "CKid.h"
#include "CSiteDatabase.h"
#include "DeskItemLookup.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "InstallFolder.h"
#include "MessageReport.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "StoredPassword.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {

// A desk-item list of file names, the sites with their record ids.
class FakeDeskItems : public DeskItemLookup {
 public:
  bool IsEmpty() const override { return items.empty(); }
  bool FindItemByFileName(const std::string& name, uint32_t* siteRecord) const override {
    const auto at = items.find(name);
    if (at == items.end()) return false;
    if (siteRecord) *siteRecord = at->second;
    return true;
  }
  std::vector<CSite*> GetSites() const override { return {}; }

  std::map<std::string, uint32_t> items;
};

class KidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageReporter([this](const std::string& text) { messages_.push_back(text); });
    CKid::SetClock([this] { return today_; });
    fs::create_directories(children());
  }
  void TearDown() override {
    SetMessageReporter(previous_);
    CKid::SetClock(nullptr);
    SetDeskItemLookup(nullptr);
    TheSiteDatabase().Close();
  }
  fs::path children() const { return root_.root() / "Enfants"; }
  void makeChild(const std::string& folder) { fs::create_directories(children() / folder); }

  TestRoot root_;
  MessageReporter previous_;
  std::vector<std::string> messages_;
  QDate today_{2026, 12, 17};
};

TEST_F(KidTest, FolderNamesGiveTheNames) {
  const struct {
    const char* folder;
    const char* first;
    const char* last;
    const char* full;
  } cases[] = {
      {"Anne_Martin", "Anne", "Martin", "Anne Martin"},
      {"Anne", "Anne", "", "Anne"},
      {"Anne_Marie_Durand", "Anne", "Marie_Durand", "Anne Marie_Durand"},
      {"_x", "", "x", " x"},
  };
  for (const auto& c : cases) {
    makeChild(c.folder);
    CKid kid(c.folder);
    EXPECT_EQ(kid.m_firstName, c.first) << c.folder;
    EXPECT_EQ(kid.m_lastName, c.last) << c.folder;
    EXPECT_EQ(kid.GetFullName(), std::string(c.last).empty() ? c.first : c.full);
    EXPECT_TRUE(fs::is_directory(children() / c.folder / "Applications et sites Web exclus"));
  }
  EXPECT_TRUE(messages_.empty());

  CKid fresh(nullptr);
  const struct {
    const char* first;
    const char* last;
    const char* folder;
  } names[] = {{"Zoé", "", "Zoé"},   {"Anne", "Martin", "Anne_Martin"},
               {"Léo. ", "", "Léo"}, {"..", "", ""},
               {".", "", ""},        {"a/b", "", ""},
               {"", "", ""},         {"Bob", "...", "Bob_"}};
  for (const auto& n : names) {
    fresh.m_firstName = n.first;
    fresh.m_lastName = n.last;
    EXPECT_EQ(fresh.GetFolderName(), n.folder) << n.first << "|" << n.last;
  }
  // A decomposed é gives the composed folder name.
  fresh.m_firstName = "Zoe\xcc\x81";
  fresh.m_lastName.clear();
  EXPECT_EQ(fresh.GetFolderName(), "Zoé");
}

TEST_F(KidTest, LongNameIsCutAndItsFolderMoves) {
  makeChild("Maximiliennes");    // 13 characters
  makeChild("Bérénice-Élodie");  // 15 characters, accented
  WriteFile(children() / "Bérénice-Élodie" / "kid.ini", "[Joyvale]\nIconID=3\n");

  CKid kid("Bérénice-Élodie");
  EXPECT_EQ(kid.m_firstName, "Bérénice-Élo");
  EXPECT_EQ(kid.m_folderName, "Bérénice-Élo");
  EXPECT_EQ(kid.m_folderPath, (children() / "Bérénice-Élo").string());
  EXPECT_TRUE(fs::is_directory(children() / "Bérénice-Élo"));
  EXPECT_FALSE(fs::exists(children() / "Bérénice-Élodie"));
  EXPECT_EQ(kid.m_iconId, 3);  // read from the moved folder
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Erreur Joyvale : changement de \"Bérénice-Élodie\" en \"Bérénice-Élo\".");
}

TEST_F(KidTest, MoveOntoAnExistingChildIsRefusedAndNothingIsLost) {
  makeChild("Anne");
  makeChild("Bruno");
  WriteFile(children() / "Anne" / "kid.ini", "[Joyvale]\nIconID=5\n");
  WriteFile(children() / "Bruno" / "kid.ini", "[Joyvale]\nIconID=7\n");
  CKid bruno("Bruno");
  bruno.m_firstName = "Anne";
  EXPECT_FALSE(bruno.Save());
  EXPECT_EQ(bruno.m_firstName, "Bruno");
  EXPECT_EQ(bruno.m_folderName, "Bruno");
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_NE(ReadFile(children() / "Anne" / "kid.ini").find("IconID=5"), std::string::npos);
  EXPECT_NE(ReadFile(children() / "Bruno" / "kid.ini").find("IconID=7"), std::string::npos);

  // A name that gives no folder is refused too.
  bruno.m_firstName = "..";
  EXPECT_FALSE(bruno.Save());
  EXPECT_TRUE(fs::is_directory(children() / "Bruno"));

  // A free name moves the folder with what it holds.
  bruno.m_firstName = "Bruno";
  bruno.m_lastName = "Roy";
  EXPECT_TRUE(bruno.Save());
  EXPECT_TRUE(fs::exists(children() / "Bruno_Roy" / "kid.ini"));
  EXPECT_FALSE(fs::exists(children() / "Bruno"));
}

TEST_F(KidTest, WebTimeBelongsToItsDay) {
  makeChild("Anne");
  const struct {
    const char* saved;
    int used;
    int expectedRemaining;
  } cases[] = {
      {"12/16/26", 1200, 2700},  // yesterday: a new day
      {"12/17/26", 1200, 1500},  // today
      {"12/17/26", 3000, 0},     // overuse never goes below 0
  };
  for (const auto& c : cases) {
    WriteFile(children() / "Anne" / "kid.ini",
              std::string("[Joyvale]\nWebDisconnect=2700\nLimitWebTime=1\nDateSaved=") + c.saved +
                  "\nWebTimeUsed=" + std::to_string(c.used) + "\n");
    CKid kid("Anne");
    kid.Load();
    EXPECT_EQ(kid.GetRemainingWebTime(), c.expectedRemaining) << c.saved << " " << c.used;
  }

  // A desk left open past midnight: today's save does not carry yesterday's time.
  CKid kid("Anne");
  kid.Load();
  kid.m_webTimeUsed = 900;
  today_ = today_.addDays(1);
  ASSERT_TRUE(kid.Save());
  EXPECT_EQ(kid.m_webTimeUsed, 0);
  const std::string ini = ReadFile(children() / "Anne" / "kid.ini");
  EXPECT_NE(ini.find("DateSaved=12/18/26"), std::string::npos);
  EXPECT_NE(ini.find("WebTimeUsed=0"), std::string::npos);
  // And after midnight the remaining time starts again.
  CKid late("Anne");
  late.Load();
  late.m_webTimeUsed = 2000;
  today_ = today_.addDays(1);
  EXPECT_EQ(late.GetRemainingWebTime(), 2700);
}

TEST_F(KidTest, ASaveThatWritesNothingIsNotASuccess) {
  fs::remove_all(children());
  CKid kid(nullptr);
  kid.m_firstName = "Zoé";
  EXPECT_FALSE(kid.Save());
  EXPECT_FALSE(fs::exists(children() / "Zoé" / "kid.ini"));
}

// kid.ini changes whole or not at all: a save that fails half-way writes nothing.
TEST_F(KidTest, ASaveThatFailsChangesNothingInKidIni) {
  CKid kid(nullptr);
  kid.m_firstName = "Zoé";
  kid.m_password = MakeStoredPassword("Soleil");
  ASSERT_TRUE(kid.Save());
  const fs::path ini = children() / "Zoé" / "kid.ini";
  const std::string before = ReadFile(ini);
  kid.m_password = MakeStoredPassword("Lune");
  kid.m_desk = 4;
  kid.m_welcomePath = "deux\nlignes";  // a value kid.ini cannot hold
  EXPECT_FALSE(kid.Save());
  EXPECT_EQ(ReadFile(ini), before);
}

// A stored password that is no password is damage: the child's desk opens for no text, and
// the value is never taken for "no password" nor written over.
TEST_F(KidTest, ADamagedPasswordOpensForNoText) {
  makeChild("Zoé");
  const fs::path ini = children() / "Zoé" / "kid.ini";
  for (const std::string damaged : {"zz", "0", "*"}) {
    SCOPED_TRACE(damaged);
    WriteFile(ini, "[Joyvale]\nPasswordEnabled=1\nPassword=" + damaged + "\n");
    CKid kid("Zoé");
    kid.Load();
    EXPECT_FALSE(kid.m_password.empty());
    for (const std::string& typed : {std::string(), damaged}) {
      EXPECT_FALSE(CheckStoredPassword(typed.c_str(), kid.m_password.c_str())) << typed;
    }
    ASSERT_TRUE(kid.Save());
    std::string saved;
    ReadIniString("Joyvale", "Password", &saved, "", ini.string());
    EXPECT_EQ(saved, damaged);
  }
}

TEST_F(KidTest, SaveAndLoadKeepEveryKey) {
  TheSiteDatabase().Open();
  CKid kid(nullptr);
  kid.m_firstName = "Anne";
  kid.m_lastName = "Martin";
  kid.m_password = MakeStoredPassword("Secret");
  kid.m_passwordEnabled = 1;
  kid.m_scanningEnabled = 1;
  kid.m_scanSpeed = 3;
  kid.m_autoScan = 1;
  kid.m_limitWebTime = 1;
  kid.m_dailyWebTime = 1800;
  kid.m_multiApp = 1;
  kid.m_iconId = 4;
  kid.m_standardWelcome = 0;
  kid.m_welcomePath = "/tmp/bonjour.wav";
  kid.m_desk = 3;
  kid.m_printingAllowed = 0;
  kid.m_userId = 17;
  kid.m_webTimeUsed = 600;
  kid.m_date = CKid::TodayText();
  ASSERT_TRUE(kid.Save());
  EXPECT_TRUE(fs::is_directory(children() / "Anne_Martin" / "Applications et sites Web exclus"));

  CKid back("Anne_Martin");
  back.m_loadGuard = true;
  back.Load();  // the guard keeps the defaults
  EXPECT_EQ(back.m_dailyWebTime, 2700);
  back.m_loadGuard = false;
  back.Load();
  EXPECT_TRUE(CheckStoredPassword("SECRET", back.m_password.c_str()));
  EXPECT_EQ(back.m_passwordEnabled, 1);
  EXPECT_EQ(back.m_scanningEnabled, 1);
  EXPECT_EQ(back.m_scanSpeed, 3);
  EXPECT_EQ(back.m_autoScan, 1);
  EXPECT_EQ(back.m_limitWebTime, 1);
  EXPECT_EQ(back.m_dailyWebTime, 1800);
  EXPECT_EQ(back.m_multiApp, 1);
  EXPECT_EQ(back.m_iconId, 4);
  EXPECT_EQ(back.m_standardWelcome, 0);
  EXPECT_EQ(back.m_welcomePath, "/tmp/bonjour.wav");
  EXPECT_EQ(back.GetWelcomeSoundPath(), "/tmp/bonjour.wav");
  EXPECT_EQ(back.m_desk, 3);
  EXPECT_EQ(back.m_printingAllowed, 0);
  EXPECT_EQ(back.m_webTimeUsed, 600);
  EXPECT_EQ(back.GetRemainingWebTime(), 1200);
  // User 17 is not in the (new) site database: the child gets a user of its own, stored.
  EXPECT_NE(back.m_userId, 17);
  EXPECT_NE(back.m_userId, -1);
  int stored = 0;
  ReadIniInt("Joyvale", "UserID", &stored, -1, (children() / "Anne_Martin" / "kid.ini").string());
  EXPECT_EQ(stored, back.m_userId);
  // It keeps that user at the next opening.
  CKid again("Anne_Martin");
  again.Load();
  EXPECT_EQ(again.m_userId, back.m_userId);
  EXPECT_EQ(SitedbGetActiveUser(TheSiteDatabase().GetHandle()),
            static_cast<uint32_t>(back.m_userId));
}

TEST_F(KidTest, OlderPasswordFormIsReadAndSavedInTheNewForm) {
  makeChild("Zoé");
  // The earlier edition's hex text of "Été" in Windows-1252.
  WriteFile(children() / "Zoé" / "kid.ini",
            "[Joyvale]\nPassword=" + EncodeHexText("\xc9t\xe9") + "\n");
  CKid kid("Zoé");
  kid.Load();
  EXPECT_EQ(kid.m_password[0], '$');
  EXPECT_TRUE(CheckStoredPassword("été", kid.m_password.c_str()));
  ASSERT_TRUE(kid.Save());
  std::string saved;
  ReadIniString("Joyvale", "Password", &saved, "", (children() / "Zoé" / "kid.ini").string());
  EXPECT_EQ(saved, kid.m_password);

  // The defaults section is read the same way.
  WriteSettingString(DeskString(IDS_DEFAULT_CHILD_SECTION), "Password", EncodeHexText("abc"));
  CKid fresh(nullptr);
  EXPECT_TRUE(CheckStoredPassword("ABC", fresh.m_password.c_str()));
}

TEST_F(KidTest, HiddenItemsFollowTheDeskItems) {
  makeChild("Anne");
  CKid kid("Anne");
  const fs::path hidden = children() / "Anne" / "Applications et sites Web exclus";
  EXPECT_EQ(kid.RefreshExcludedItems(), "-");

  WriteFile(hidden / "A.Encre", "");
  WriteFile(hidden / "B.url", "");
  WriteFile(hidden / "Parti.desktop", "");
  // Without a list (or with an empty one, which may be one that did not read), no marker
  // is taken as stale.
  kid.RefreshExcludedItems();
  EXPECT_TRUE(fs::exists(hidden / "Parti.desktop"));
  FakeDeskItems items;
  SetDeskItemLookup(&items);
  kid.RefreshExcludedItems();
  EXPECT_TRUE(fs::exists(hidden / "Parti.desktop"));

  items.items = {{"A.Encre", 0}, {"B.url", 0}, {"C.url", 0}};
  const std::string result = kid.RefreshExcludedItems();
  EXPECT_FALSE(fs::exists(hidden / "Parti.desktop"));  // stale marker deleted
  EXPECT_TRUE(result == "-A.Encre-B.url-" || result == "-B.url-A.Encre-") << result;
  EXPECT_EQ(kid.GetExcludedItems(), result);
  std::vector<std::string> names = kid.GetExcludedItemNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.Encre", "B.url"}));

  kid.SetExcludedItems("-Jeu de l'oie.desktop-");
  EXPECT_EQ(kid.GetExcludedItemNames(), (std::vector<std::string>{"Jeu de l'oie.desktop"}));
}

TEST_F(KidTest, HiddenSiteIsForbiddenToTheChild) {
  TheSiteDatabase().Open();
  ASSERT_TRUE(TheSiteDatabase().IsOpen());
  const SitedbHandle db = TheSiteDatabase().GetHandle();
  uint32_t record = 0;
  ASSERT_EQ(SitedbAddSite(db, "http://www.example.com/", nullptr, &record), 0);
  makeChild("Anne");
  WriteFile(children() / "Anne" / "Applications et sites Web exclus" / "Exemple.url", "");
  FakeDeskItems items;
  items.items = {{"Exemple.url", record}};
  SetDeskItemLookup(&items);
  CKid kid("Anne");
  kid.m_userId = CreateSiteDatabaseUser();
  kid.RefreshExcludedItems();
  int allowed = 1;
  ASSERT_EQ(SitedbIsSiteAllowedForUser(db, kid.m_userId, record, &allowed), 0);
  EXPECT_EQ(allowed, 0);
}

TEST_F(KidTest, PreferencesGoToTheWorkFolderAndBack) {
  makeChild("Anne");
  fs::create_directories(root_.root() / "JVC");
  CKid kid("Anne");
  WriteFile(children() / "Anne" / "préfs" / "dessin.ini", "couleur=3");
  kid.CopyPrefsToWorkFolder("Anne", 2);
  const fs::path work = root_.root() / "JVC" / "ad1" / "jv2";
  EXPECT_EQ(ReadFile(work / "dessin.ini"), "couleur=3");

  WriteFile(work / "dessin.ini", "couleur=5");
  WriteFile(work / "neuf.ini", "x");
  kid.SavePrefsFromWorkFolder("Anne", 2);
  EXPECT_EQ(ReadFile(children() / "Anne" / "préfs" / "dessin.ini"), "couleur=5");
  EXPECT_EQ(ReadFile(children() / "Anne" / "préfs" / "neuf.ini"), "x");
  EXPECT_FALSE(fs::exists(work));
}

TEST_F(KidTest, AccessorySettingsLiveInKidIni) {
  WriteSettingString(DeskString(IDS_ACCESSORIES_SECTION), "Accessory1", "JVEmail.dll");
  makeChild("Anne");
  CKid kid("Anne");
  EXPECT_EQ(kid.GetAccessoryState(0), 1);
  kid.SetAccessoryState(0, 0);
  kid.SetAccessoryPath(0, "/usr/bin/gedit");
  kid.SetAccessoryValue(0, "Volume", 7);
  EXPECT_EQ(kid.GetAccessoryState(0), 0);
  EXPECT_EQ(kid.GetAccessoryPath(0), "/usr/bin/gedit");
  EXPECT_EQ(kid.GetAccessoryValue(0, "Volume", 1), 7);
  EXPECT_NE(ReadFile(children() / "Anne" / "kid.ini").find("[JVEmail.dll]"), std::string::npos);
}

TEST_F(KidTest, PictureFallbacks) {
  // No icon-editor library in this root: a child without a picture file has no picture and
  // takes the default index 0; the guest still gets the desk's picture 1798.
  makeChild("Anne");
  CKid anne("Anne");
  anne.m_iconId = 7;
  CImage* none = anne.GetImage();
  EXPECT_TRUE(none == nullptr || !none->IsLoaded());
  EXPECT_EQ(anne.m_iconId, 0);

  CKid guest(nullptr);
  guest.InitGuest();
  EXPECT_TRUE(fs::is_regular_file(children() / "Invité" / "KidIcon.bmp"));
  EXPECT_EQ(guest.m_iconId, -1);
  CKid reread("Invité");
  ASSERT_NE(reread.GetImage(), nullptr);
  EXPECT_TRUE(reread.GetImage()->IsLoaded());
  EXPECT_EQ(reread.m_pictureFile, (children() / "Invité" / "KidIcon.bmp").string());
  fs::remove(children() / "Invité" / "KidIcon.bmp");
  CKid noFile("Invité");
  ASSERT_NE(noFile.GetImage(), nullptr);
  EXPECT_EQ(noFile.GetImage()->GetSource(), QStringLiteral("1798"));
  // A loaded picture is written back as the child's file when it has none.
  noFile.SavePictureFile();
  EXPECT_TRUE(fs::is_regular_file(children() / "Invité" / "KidIcon.bmp"));
  // The tile frames the picture.
  ASSERT_NE(noFile.GetTileImage(), nullptr);
  EXPECT_EQ(noFile.GetTileImage()->GetSize(), QSize(164, 114));
}

// The guest's picture fills the tile's window exactly: the frame touches it on every side
// (nothing of the window's white shows beside it), and nothing of the frame reaches the band
// where the name is written (y = 66 to 95).
TEST_F(KidTest, TheTileFramesThePictureAboveTheNamesBand) {
  CKid guest(nullptr);
  guest.InitGuest();
  CImage* picture = guest.GetImage();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->GetSize(), QSize(48, 48));
  CImage* tile = guest.GetTileImage();
  ASSERT_NE(tile, nullptr);
  CImage flat(tile, nullptr);
  flat.UnMask();
  const QImage& card = flat.Bitmap();
  const QRect window(55, 12, 48, 48);
  const QRgb frame = card.pixel(window.left() - 1, window.center().y());
  for (const QPoint& beside : {QPoint(window.right() + 1, window.center().y()),
                               QPoint(window.center().x(), window.top() - 1),
                               QPoint(window.center().x(), window.bottom() + 1)}) {
    EXPECT_EQ(card.pixel(beside), frame) << beside.x() << "," << beside.y();
  }
  EXPECT_EQ(card.pixel(window.topLeft()), picture->Bitmap().pixel(0, 0));
  EXPECT_EQ(card.pixel(window.bottomRight()), picture->Bitmap().pixel(47, 47));
  for (int y = 66; y <= 95; ++y) {
    for (int x = window.left() - 4; x <= window.right() + 4; ++x) {
      ASSERT_NE(card.pixel(x, y), frame) << x << "," << y;
    }
  }
}

TEST_F(KidTest, AnIconLibraryWithoutItsRecordStillShowsTheChildsOwnPicture) {
  // This test's icon-editor library holds a picture but no record of the stock pictures.
  MakeInstallFolder(root_.root());
  fs::create_symlink(JV_TEST_BIN_DIR "/icon-editor/libJVIcnEdt.so",
                     root_.root() / "JVC" / "libJVIcnEdt.so");
  CKid guest(nullptr);
  guest.InitGuest();
  CKid reread("Invité");
  ASSERT_NE(reread.GetImage(), nullptr);
  EXPECT_TRUE(reread.GetImage()->IsLoaded());

  makeChild("Anne");
  CKid anne("Anne");
  CImage* none = anne.GetImage();
  EXPECT_TRUE(none == nullptr || !none->IsLoaded());
}

}  // namespace jv::test
