// The AOL client driver without a display: the mode decision in win.ini, loading and freeing
// the launcher library, the screen-name table, a client that is not installed, and what the
// window-driving mode answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "AolDriver.h"
#include "PrivateProfile.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "netpoke.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAolKey = "Software\\America Online\\AOL\\CurrentVersion";

class AolDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() / "JVC");
    fs::create_directories(root_.path() / "Windows");
    fs::create_directories(client());
  }

  fs::path client() const { return root_.path() / "AOL 9.0"; }
  std::string winIni() const { return (root_.path() / "Windows/win.ini").string(); }

  // The stand-in launcher library in the install folder, where the loader looks.
  void installLauncher() {
    fs::create_symlink(JV_TEST_BIN_DIR "/Launch32.so", root_.path() / "JVC/Launch32.so");
  }
  // A client in its folder, registered as AOL registers it, with its screen names.
  void installClient(const std::string& names) {
    fs::create_symlink("/bin/true", client() / "aol");
    test::writeText((client() / "aol.ini").string(), "[ScreenNames]\n" + names);
    ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::CurrentUser, kAolKey, "AppPath",
                                                     client().string()),
              REG_OK);
  }
  // A driver whose mode is undecided, as after a freed launcher.
  void makeUndecided() {
    ASSERT_FALSE(driver_.init());  // no launcher yet
    ASSERT_EQ(driver_.mode(), AolDriver::kUndecided);
  }

  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
  test::ScopedEnv display_{"DISPLAY", ""};  // no client windows to look at
  AolDriver driver_{[](std::chrono::milliseconds) {}};
};

TEST_F(AolDriverTest, TheFirstDecisionWritesTheModeAndUsesTheLauncherLaterOnesDriveWindows) {
  EXPECT_EQ(driver_.mode(), AolDriver::kLauncherMode) << "a fresh process uses the launcher";
  makeUndecided();
  EXPECT_FALSE(fs::exists(winIni())) << "the first load failed before any decision";

  // "Mode" absent: "0" is written and the launcher is tried again.
  EXPECT_FALSE(driver_.init());
  EXPECT_EQ(profileString(winIni(), "SYS:Quorly\\netpoke", "Mode", "absent"), "0");
  EXPECT_EQ(driver_.mode(), AolDriver::kUndecided);

  // "Mode" present: windows are driven, and no launcher is needed.
  installLauncher();
  EXPECT_TRUE(driver_.init());
  EXPECT_EQ(driver_.mode(), AolDriver::kUndecided);
  EXPECT_FALSE(driver_.free()) << "nothing was loaded";
}

TEST_F(AolDriverTest, FreeingTheLauncherMakesTheNextInitDecideAgain) {
  installLauncher();
  ASSERT_TRUE(driver_.init());
  EXPECT_TRUE(driver_.init()) << "loaded once";
  ASSERT_TRUE(driver_.free());
  EXPECT_EQ(driver_.mode(), AolDriver::kUndecided);
  EXPECT_FALSE(driver_.free()) << "decided for the launcher, which is not loaded";
  EXPECT_EQ(driver_.mode(), AolDriver::kLauncherMode);
  ASSERT_TRUE(driver_.init());
  ASSERT_TRUE(driver_.free());
  // The decision now finds "Mode" and drives windows without loading anything.
  EXPECT_TRUE(driver_.init());
  EXPECT_EQ(driver_.mode(), AolDriver::kUndecided);
}

TEST_F(AolDriverTest, ScreenNamesComeFromTheLauncherOnceWithIndexesClamped) {
  installLauncher();
  installClient("Name1=Julie\nName2=Tom\nName3=\nName4=Papa\nName5=Maman\nLastUsed=Tom\n");
  ASSERT_TRUE(driver_.init());
  EXPECT_EQ(driver_.numScreenNames(), 4);
  EXPECT_EQ(driver_.screenName(9), "Maman");
  EXPECT_EQ(driver_.screenName(-3), "Julie");
  EXPECT_EQ(driver_.screenName(2), "");
  EXPECT_EQ(driver_.lastUsedScreenName(), "Tom");

  // Filled once per process: later changes are not seen.
  test::writeText((client() / "aol.ini").string(), "[ScreenNames]\nName1=Autre\n");
  EXPECT_EQ(driver_.screenName(0), "Julie");
}

TEST_F(AolDriverTest, TheExportsCopyScreenNamesWithinTheCallersBuffer) {
  installLauncher();
  installClient("Name1=UnNomDecranBienTropLongPourAOL\nName5=Zoé\nLastUsed=Zoé\n");
  ASSERT_EQ(QRLY_AOLInit(), 1);
  char name[AOL_SCREEN_NAME_SIZE + 8];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(QRLY_AOLGetScreenName(name, -3), 1);
  EXPECT_EQ(std::string(name), "UnNomDecranBienTropLongP");  // 24 bytes and the end
  EXPECT_EQ(name[AOL_SCREEN_NAME_SIZE], 'x') << "written past the buffer";
  EXPECT_EQ(QRLY_AOLGetScreenName(name, 9), 1);
  EXPECT_EQ(std::string(name), "Zoé");
  EXPECT_EQ(QRLY_AOLGetNumScreenNames(), 2);
  char folder[8];
  EXPECT_EQ(QRLY_AOLIsInstalled(folder, sizeof folder), 1);
  EXPECT_EQ(std::string(folder), client().string().substr(0, 7));
  EXPECT_EQ(QRLY_AOLFree(), 1);
}

TEST_F(AolDriverTest, WithNothingInstalledNothingStarts) {
  installLauncher();
  ASSERT_TRUE(driver_.init());
  std::string folder = "old";
  EXPECT_FALSE(driver_.isInstalled(folder));
  EXPECT_EQ(folder, "");
  EXPECT_FALSE(driver_.isRunning());
  EXPECT_FALSE(driver_.isOnline());
  EXPECT_FALSE(driver_.launch("Julie", "secret"));
  EXPECT_FALSE(driver_.signOff());
  EXPECT_EQ(driver_.numScreenNames(), 0);
  EXPECT_EQ(driver_.interactiveScreenNameIndex(), -1);
}

TEST_F(AolDriverTest, WithoutTheRegisteredFolderWinIniTellsIt) {
  makeUndecided();
  test::writeText(winIni(), "[SYS:Quorly\\netpoke]\nMode=0\n[WAOL]\nAppPath=C:\\AOL\n");
  ASSERT_TRUE(driver_.init());  // drives windows
  std::string folder;
  EXPECT_FALSE(driver_.isInstalled(folder)) << "no AOL key: win.ini is not asked";
  ASSERT_EQ(RegistryStore::forDataRoot().createKey(Hive::CurrentUser, kAolKey), REG_OK);
  EXPECT_TRUE(driver_.isInstalled(folder));
  EXPECT_EQ(folder, "C:\\AOL");
}

TEST_F(AolDriverTest, DrivingWindowsAnswersWhatX11Allows) {
  installClient("Name1=Julie\n");
  makeUndecided();
  test::writeText(winIni(), "[SYS:Quorly\\netpoke]\nMode=0\n");
  ASSERT_TRUE(driver_.init());
  std::string folder;
  EXPECT_TRUE(driver_.isInstalled(folder));
  EXPECT_FALSE(driver_.isRunning()) << "no client frame";
  EXPECT_FALSE(driver_.isOnline());
  EXPECT_FALSE(driver_.launch("0", "secret"));
  EXPECT_FALSE(driver_.launchIndex(0, "secret"));
  EXPECT_FALSE(driver_.signOff());
  EXPECT_EQ(driver_.numScreenNames(), 0) << "the table stays empty";
  EXPECT_EQ(driver_.interactiveScreenNameIndex(), -1);
}

}  // namespace
}  // namespace jv
