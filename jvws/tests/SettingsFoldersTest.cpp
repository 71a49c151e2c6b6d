/*
 * Checks how the folders are worked out from the stored install path, and how values are written
 * to and read from the ini files below them. The first fixture stores an install path and compares
 * the resulting path texts. The second builds on it and points the install path into a folder tree
 * under root_, so that the ini calls, which take a child or item name and no path, reach files the
 * tests can read back. The install path must therefore be stored before any of those calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "DeskStrings.h"
#include "IniSettings.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace jv {
namespace {

class SettingsFoldersTest : public ::testing::Test {
 protected:
  test::TestRoot root_;

  void SetInstallPath(const std::string& path) {
    // A failed ASSERT leaves just this helper, not the calling test, which runs on with the
    // failure recorded. Zero is the success result.
    ASSERT_EQ(WriteSettingString("", DeskString(IDS_INSTALL_PATH), path), 0);
  }
};

// For "/srv/Prog/Joyvale/JVC" a closing slash is added, then everything from "JVC" on is dropped,
// leaving "/srv/Prog/Joyvale/". The children's folder is that plus "Enfants/".
TEST_F(SettingsFoldersTest, TheProductFolderIsCutBeforeJvcKeepingTheCase) {
  struct Case {
    const char* installPath;
    const char* expectedInstall;
    const char* expectedProduct;
  };
  const Case cases[] = {
      {"/srv/Prog/Joyvale/JVC", "/srv/Prog/Joyvale/JVC/", "/srv/Prog/Joyvale/"},
      {"/srv/Mixed Case/Joyvale/Jvc/", "/srv/Mixed Case/Joyvale/Jvc/", "/srv/Mixed Case/Joyvale/"},
      {"/srv/joyvale/jvc/", "/srv/joyvale/jvc/", "/srv/joyvale/"},
      // A "jvc" in a folder above the product (a user's name) is passed by.
      {"/home/JVCarter/Joyvale/JVC/", "/home/JVCarter/Joyvale/JVC/", "/home/JVCarter/Joyvale/"},
      // Without "jvc" the whole path is the product folder.
      {"/opt/Joyvale", "/opt/Joyvale/", "/opt/Joyvale/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installPath);
    SetInstallPath(c.installPath);
    EXPECT_EQ(GetInstallPath(), c.expectedInstall);
    EXPECT_EQ(GetProductFolder(), c.expectedProduct);
    EXPECT_EQ(GetChildrenFolder(), std::string(c.expectedProduct) + "Enfants/");
  }
}

TEST_F(SettingsFoldersTest, AMissingInstallPathIsTheProgramsOwnFolder) {
  // /proc/self/exe is a link to the running program, and canonical follows it. parent_path leaves
  // no closing slash, so one is added to match GetInstallPath.
  const std::string programFolder =
      std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(GetInstallPath(), programFolder);
  // A stored empty text must give the same result as no stored value.
  SetInstallPath("");
  EXPECT_EQ(GetInstallPath(), programFolder);
}

TEST_F(SettingsFoldersTest, ChildAndBaseListFoldersLieUnderTheChildrenFolder) {
  SetInstallPath("/srv/Joyvale/JVC/");
  // The second argument chooses between the child's folder, with a closing slash, and the kid.ini
  // file in it.
  EXPECT_EQ(GetKidIniPath("Zevo_Vozidu", false), "/srv/Joyvale/Enfants/Zevo_Vozidu/");
  EXPECT_EQ(GetKidIniPath("Zevo_Vozidu", true), "/srv/Joyvale/Enfants/Zevo_Vozidu/kid.ini");
  EXPECT_EQ(GetBaseListFolder(), "/srv/Joyvale/Enfants/Liste de base/Applications et sites Web");
  EXPECT_EQ(GetKidIniSection(), "Joyvale");
}

class IniSettingsTest : public SettingsFoldersTest {
 protected:
  const std::string child_ = "Zevo_Vozidu";
  std::filesystem::path childFolder_;
  std::filesystem::path kidIni_;

  void SetUp() override {
    // Mixed case on purpose: the folders must keep it.
    SetInstallPath((root_.base() / "Prog Files" / "JoyVale" / "JvC").string());
    // The product folder ends before "JvC", so "Enfants" lies beside that folder, not in it.
    childFolder_ = root_.base() / "Prog Files" / "JoyVale" / "Enfants" / child_;
    // Only the folder is made. kid.ini stays absent, so a test can check reading before the first
    // write.
    std::filesystem::create_directories(childFolder_);
    kidIni_ = childFolder_ / "kid.ini";
  }
};

TEST_F(IniSettingsTest, ChildValuesGoToTheProductSectionOfKidIni) {
  int value = 0;
  // The value comes back both as the result and through the pointer, and the default must reach
  // both.
  EXPECT_EQ(ReadKidIniInt(child_, IDS_MULTI_APP, &value, 7), 7);  // no file yet
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(WriteKidIniInt(child_, IDS_MULTI_APP, -1));
  ASSERT_TRUE(WriteKidIniString(child_, IDS_PASSWORD_ENABLED, "1"));
  EXPECT_EQ(test::ReadFile(kidIni_), "[Joyvale]\nMultiApp=-1\nPasswordEnabled=1\n");
  EXPECT_EQ(ReadKidIniInt(child_, IDS_PASSWORD_ENABLED, &value, 0), 1);
  EXPECT_EQ(value, 1);
  std::string text;
  ReadKidIniString(child_, IDS_MULTI_APP, &text, "");
  EXPECT_EQ(text, "-1");
  // Here the file and section exist and just the key is missing, which also gives the default.
  ReadKidIniString(child_, IDS_IS_PRINTING_ALLOWED, &text, "absent");
  EXPECT_EQ(text, "absent");
}

TEST_F(IniSettingsTest, KidIniNamesCompareIgnoringCaseAndTextsAreReadWhole) {
  // Long enough to show up a reader that cuts texts at a small fixed size.
  const std::string longText(700, 'k');
  test::WriteFile(kidIni_, "[JOYVALE]\nmultiapp = 3\nname=" + longText + "\n");
  int value = 0;
  EXPECT_EQ(ReadKidIniInt(child_, IDS_MULTI_APP, &value, 0), 3);
  std::string text;
  ReadIniString("joyvale", "NAME", &text, "", kidIni_.string());
  EXPECT_EQ(text, longText);
  EXPECT_EQ(ReadIniInt("Joyvale", "missing", &value, 12, kidIni_.string()), 12);
  EXPECT_EQ(value, 12);
}

TEST_F(IniSettingsTest, AccessoriesKeepTheirValuesUnderTheirLibraryPath) {
  ASSERT_EQ(WriteSettingString("Accessories", "Accessory1", "JVPaint.dll"), 0);
  ASSERT_EQ(WriteSettingString("Accessories", "Accessory2", "JVEmail.dll"), 0);
  // The index counts from 0 but the setting names count from 1: index 1 looks up "Accessory2", so
  // the value lands in section [JVEmail.dll]. That section comes first in the file because it is
  // written first.
  ASSERT_TRUE(WriteAccessoryIniInt(child_, 1, "Mode", 2));
  ASSERT_TRUE(WriteAccessoryIniString(child_, 0, "Pathname", "/usr/bin/gimp"));
  EXPECT_EQ(test::ReadFile(kidIni_),
            "[JVEmail.dll]\nMode=2\n\n[JVPaint.dll]\nPathname=/usr/bin/gimp\n");
  int mode = 0;
  EXPECT_EQ(ReadAccessoryIniInt(child_, 1, "Mode", &mode, 0), 2);
  std::string path;
  ReadAccessoryIniString(child_, 0, "Pathname", &path, "");
  EXPECT_EQ(path, "/usr/bin/gimp");
  // An accessory the settings do not list has no section: defaults, and nothing is written.
  EXPECT_EQ(ReadAccessoryIniInt(child_, 5, "Mode", &mode, 4), 4);
  EXPECT_FALSE(WriteAccessoryIniInt(child_, 5, "Mode", 1));
}

TEST_F(IniSettingsTest, DeskItemsKeepASideFileInTheBaseList) {
  const std::filesystem::path baseList = std::filesystem::path(GetBaseListFolder());
  std::filesystem::create_directories(baseList);
  int value = 0;
  EXPECT_EQ(ReadItemIniInt("Paint.lnk", "Shown", &value, 1), 1);
  ASSERT_TRUE(WriteItemIniString("Paint.lnk", "Title", "Peinture"));
  ASSERT_TRUE(WriteItemIniInt("Paint.lnk", "Shown", 0));
  // ".ini" is added to the whole item name, so "Paint.lnk" keeps its own ending.
  EXPECT_EQ(test::ReadFile(baseList / "Paint.lnk.ini"), "[Joyvale]\nTitle=Peinture\nShown=0\n");
  std::string title;
  ReadItemIniString("Paint.lnk", "Title", &title, "");
  EXPECT_EQ(title, "Peinture");
  // The default is 1, so getting 0 proves that a stored zero is not taken for a missing value.
  EXPECT_EQ(ReadItemIniInt("Paint.lnk", "Shown", &value, 1), 0);
}

}  // namespace
}  // namespace jv
