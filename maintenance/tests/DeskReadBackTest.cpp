// What the conversion writes, read back by the desk's own classes: the programs through the
// desk-item list, the children through the family list, and each child's hidden programs
// through its hidden-items folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppsAndKidsConverter.h"
#include "CApp.h"
#include "CJVShortcutList.h"
#include "CKid.h"
#include "CKidList.h"
#include "CSiteDatabase.h"
#include "ConversionFixture.h"
#include "DeskItemLookup.h"
#include "MessageReport.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

class DeskReadBackTest : public ::testing::Test {
 protected:
  DeskReadBackTest() {
    previous_ = SetMessageReporter([](const std::string&) {});
  }
  ~DeskReadBackTest() override {
    SetDeskItemLookup(nullptr);
    TheSiteDatabase().Close();
    SetMessageReporter(previous_);
  }

  static CKid* Find(const CKidList& kids, const std::string& first) {
    const auto at = std::find_if(kids.Kids().begin(), kids.Kids().end(),
                                 [&](const CKid* kid) { return kid->m_firstName == first; });
    return at == kids.Kids().end() ? nullptr : *at;
  }
  static std::vector<std::string> Shown(const CDeskItemList& items) {
    std::vector<std::string> titles;
    for (int i = 0; i < items.GetCount(); ++i) {
      if (items.GetAt(i)->IsShown()) titles.push_back(items.GetAt(i)->GetTitle());
    }
    return titles;
  }

  TestRoot root_;
  EarlierEdition old_{root_};
  RecordingView view_;
  MessageReporter previous_;
};

TEST_F(DeskReadBackTest, TheDeskReadsTheConvertedProgramsAndChildren) {
  old_.WriteStandardApps();
  old_.Write("kids.ini",
             "[Kids]\r\nTotalKids=2\r\n"
             "[Jv1]\r\nFirstName=L\xE9"
             "a\r\nLastName=Martin\r\nExcludedApps=App2-\r\nScanEnabled=1\r\n"
             "ScanSpeed=3\r\nIsPrintingAllowed=0\r\nMultiApp=1\r\nPasswordEnabled=1\r\n"
             "Password=abc\r\n"
             "[Jv2]\r\nFirstName=Tom\r\nLastName=Lee\r\nIsPrintingAllowed=1\r\n");
  AppsAndKidsConverter(view_).ConvertAppsAndKids(old_.Folder().string());

  // As the desk starts: its items, the site database brought in step, then the family.
  CJVShortcutList items(true);
  SetDeskItemLookup(&items);
  SyncSiteDatabase(nullptr, &items);
  ASSERT_EQ(items.GetCount(), 2);
  const std::string programs = old_.Programs().string();
  const struct {
    const char* title;
    std::string program;
    std::string workDir;
    std::string arguments;
    std::string volume;
    uint32_t volumeId;
  } expected[] = {
      // Chess's stored order 1 comes before Paint's 2; the list numbers them from 0.
      {"Chess", programs + "/chess.exe", "", "", "", 0},
      {"Paint", programs + "/paint.exe", programs, "/new \"my file\"", "DISK", 42},
  };
  for (int i = 0; i < 2; ++i) {
    const auto& e = expected[i];
    auto* program = dynamic_cast<CApp*>(items.GetAt(i));
    ASSERT_NE(program, nullptr) << i;
    EXPECT_EQ(program->GetTitle(), e.title);
    EXPECT_EQ(program->GetFullPath(), e.program) << e.title;
    EXPECT_EQ(program->GetExecutablePath(), e.program) << e.title;
    EXPECT_EQ(program->GetWorkingDirSetting(), e.workDir) << e.title;
    EXPECT_EQ(program->GetArguments(), e.arguments) << e.title;
    EXPECT_EQ(program->GetVolumeName(), e.volume) << e.title;
    EXPECT_EQ(program->GetVolumeID(), e.volumeId) << e.title;
    EXPECT_EQ(program->GetOrder(), i) << e.title;
    // No picture of its own: the desk's picture of a program.
    EXPECT_NE(program->GetImage(), nullptr) << e.title;
    EXPECT_EQ(program->GetIconID(), program->GetDefaultIconID()) << e.title;
  }
  // Reading them wrote nothing new beside the converted files.
  const CJVShortcutList again(true);
  EXPECT_EQ(again.GetCount(), 2);

  const CKidList kids;
  ASSERT_EQ(kids.GetCount(), 3u);  // the guest, Léa and Tom
  CKid* lea = Find(kids, "Léa");
  CKid* tom = Find(kids, "Tom");
  ASSERT_NE(lea, nullptr);
  ASSERT_NE(tom, nullptr);
  EXPECT_EQ(lea->m_lastName, "Martin");
  EXPECT_EQ(lea->m_folderName, "Léa_Martin");
  EXPECT_EQ(tom->m_folderName, "Tom_Lee");
  lea->Load();
  EXPECT_EQ(lea->m_passwordEnabled, 0);
  EXPECT_EQ(lea->m_password, "");
  EXPECT_EQ(lea->m_scanningEnabled, 1);
  EXPECT_EQ(lea->m_scanSpeed, 3);
  EXPECT_EQ(lea->m_printingAllowed, 0);
  EXPECT_EQ(lea->m_multiApp, 1);
  EXPECT_EQ(lea->m_limitWebTime, 0);
  EXPECT_EQ(lea->m_dailyWebTime, 2700);
  EXPECT_EQ(lea->m_standardWelcome, 1);
  EXPECT_EQ(lea->m_desk, 1);
  // The site database gave the child a user of its own.
  EXPECT_GE(lea->m_userId, 0);
  items.ApplyExclusions(lea->GetExcludedItemNames());
  EXPECT_EQ(Shown(items), std::vector<std::string>{"Paint"});

  tom->Load();
  EXPECT_EQ(tom->m_printingAllowed, 1);
  EXPECT_NE(tom->m_userId, lea->m_userId);
  items.ApplyExclusions(tom->GetExcludedItemNames());
  EXPECT_EQ(Shown(items), (std::vector<std::string>{"Chess", "Paint"}));
}

TEST_F(DeskReadBackTest, ATitleWithCharactersNoItemNameHoldsIsStillOneProgram) {
  old_.Write("apps.ini", "[Apps]\r\nTotalApps=1\r\n[App1]\r\nTitle=Jeu_de_mots: 2\r\nName=" +
                             old_.Program("mots.exe") + "\r\nOrder=0\r\n");
  old_.Write("kids.ini", "");
  AppsAndKidsConverter(view_).ConvertAppsAndKids(old_.Folder().string());

  // Read twice, as two starts of the desk: the same program, and no file made beside it.
  for (int start = 0; start < 2; ++start) {
    const CJVShortcutList items(true);
    ASSERT_EQ(items.GetCount(), 1) << start;
    EXPECT_EQ(items.GetAt(0)->GetTitle(), "Jeu_de_mots: 2");
    EXPECT_EQ(items.GetAt(0)->GetFullPath(), (old_.Programs() / "mots.exe").string());
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(old_.BaseList())) {
      if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Jeu de mots  2.Encre", "Jeu de mots  2.ini"}));
  }
}

}  // namespace
}  // namespace jv::maint
