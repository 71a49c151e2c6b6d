/*
 * Runs the whole converter against a temporary root that holds an earlier edition, and checks what
 * it asks, tells, starts, copies and removes. Each test sets up files and registry values, then
 * calls Start() and, if that returns true, Run(). The view supplies the answers and records the
 * questions, while the system object records programs and restarts, so nothing is really launched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ConversionFixture.h"
#include "RegistryStore.h"
#include "UpgradeFlow.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Reports success for each request without carrying it out. A program's arguments and its wait
// flag share one index in the two vectors.
class RecordingSystem : public SystemActions {
 public:
  int StartProgram(const std::vector<std::string>& argv, bool wait) override {
    started.push_back(argv);
    waited.push_back(wait);
    return 0;
  }
  bool Restart() override {
    ++restarts;
    return true;
  }
  std::vector<std::vector<std::string>> started;
  std::vector<bool> waited;
  int restarts = 0;
};

// Compared character for character with what the flow asks, the \r line ends included.
constexpr const char* kConvertQuestion =
    "A previous verision of Joyvale has been detected on this system.\r"
    "If you had Joyvale Hearthline set to run automatically, it has been disabled.\r"
    "Would you like to copy all of your previous Kid settings to this version?";

// The default state is an edition 1.5 whose recorded path includes the program's name, and a
// browser recent enough that no offer to set one up gets in the way; a test overrides the value to
// get the offer.
class UpgradeFlowTest : public ::testing::Test {
 protected:
  UpgradeFlowTest() {
    RegistryStore::forDataRoot().setString(Hive::LocalMachine,
                                           "Software\\Quorly\\Joyvale Hearthline\\1.5",
                                           "Install Path", Win(old_.Folder()) + "\\JOYVALE.EXE");
    RegistryStore::forDataRoot().setString(
        Hive::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", "6.4.2");
  }
  // Builds a new flow on each call, but view_ and system_ live as long as the test, so a second
  // run adds to what the first recorded.
  bool RunFlow(const std::string& argument = "") {
    UpgradeFlow flow(view_, system_, (root_.root() / "JVC").string(), argument);
    return flow.Start() && flow.Run();
  }

  // Order matters: old_ is built from root_, and the constructor's registry writes need both.
  TestRoot root_;
  EarlierEdition old_{root_};
  RecordingView view_;
  RecordingSystem system_;
};

TEST_F(UpgradeFlowTest, ConvertsAndRemovesTheEarlierEditionOnYes) {
  // TotalKids=1 makes [Jv1] the one kid to import; its FirstName, Ann, yields the folder Ann_.
  old_.Write("Joyvale.ini",
             "[Apps]\r\nTotalApps=0\r\n[Kids]\r\nTotalKids=1\r\n"
             "[Jv1]\r\nFirstName=Ann\r\n");
  // Not a file of the edition, so it must survive the removal.
  old_.Write("mine.doc", "x");
  // The uninstaller is registered only in an entry that already exists, so the test has to make
  // it.
  RegistryStore::forDataRoot().createKey(
      Hive::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Joyvale Surfkeep");
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(view_.asked,
            (std::vector<std::string>{kConvertQuestion,
                                      "Your applications and kids have been imported.\rWould you "
                                      "like to uninstall your previous version of Joyvale now ?"}));
  EXPECT_TRUE(fs::exists(old_.Children() / "Ann_" / "kid.ini"));
  EXPECT_FALSE(fs::exists(old_.Folder() / "Joyvale.ini"));
  EXPECT_TRUE(fs::exists(old_.Folder() / "mine.doc"));
  EXPECT_NE(RegistryStore::forDataRoot().openKey(Hive::LocalMachine,
                                                 "Software\\Quorly\\Joyvale Hearthline"),
            0);
  std::string uninstall;
  RegistryStore::forDataRoot().queryString(
      Hive::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Joyvale Surfkeep",
      "UninstallString", uninstall);
  EXPECT_EQ(uninstall, (root_.root() / "JVC" / "JVUn.exe").string());
  EXPECT_TRUE(system_.started.empty());
}

TEST_F(UpgradeFlowTest, NoDeleteAsksOnlyTheConversionAndNoJoyvaleIniAsksNothing) {
  // The unusual case of the name shows that the file is found whatever its case.
  old_.Write("joyvale.INI", "[Kids]\r\nTotalKids=0\r\n");
  view_.answer = false;
  EXPECT_TRUE(RunFlow("NODELETE"));
  EXPECT_EQ(view_.asked, std::vector<std::string>{kConvertQuestion});
  EXPECT_TRUE(fs::exists(old_.Folder() / "joyvale.INI"));

  fs::remove(old_.Folder() / "joyvale.INI");
  // Drops the first run's question, so that an empty list speaks for the second run alone.
  view_.asked.clear();
  EXPECT_TRUE(RunFlow());
  EXPECT_TRUE(view_.asked.empty());
}

TEST_F(UpgradeFlowTest, TheEarlierShellEndsTheConverterAtOnce) {
  WriteFile(root_.root() / "Windows" / "system.ini", "[boot]\r\nshell=c:\\jv\\joyvale.exe\r\n");
  UpgradeFlow flow(view_, system_, (root_.root() / "JVC").string(), "");
  EXPECT_FALSE(flow.Start());
  // Stops the test here if no message came, since the next check indexes told[0].
  ASSERT_EQ(view_.told.size(), 1u);
  EXPECT_TRUE(
      view_.told[0].starts_with("Joyvale Hearthline was previously set as the Windows Shell."));
}

TEST_F(UpgradeFlowTest, TheBrowserOfferStartsTheChosenSetUp) {
  RegistryStore::forDataRoot().setString(
      Hive::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", "3.02");
  WriteFile(root_.root() / "JVC" / "product.ini",
            "[Shell Launch]\r\nLaunchIE4=setup\\pageview.exe\r\nLaunchIE4Cmd=/q \"a b\"\r\n"
            "IE4Wait=true\r\n");
  EXPECT_TRUE(RunFlow());
  ASSERT_EQ(system_.started.size(), 1u);
  // The program's path is taken from the JVC folder with its backslash turned, and the quoted "a
  // b" stays one argument.
  EXPECT_EQ(system_.started[0],
            (std::vector<std::string>{(root_.root() / "JVC" / "setup" / "pageview.exe").string(),
                                      "/q", "a b"}));
  EXPECT_FALSE(system_.waited[0]);  // only "TRUE" waits; the converter then ends
}

TEST_F(UpgradeFlowTest, APendingRestartIsProposedElseTheRegistrationStarts) {
  WriteFile(root_.root() / "register" / "register", "");
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(system_.started, std::vector<std::vector<std::string>>{
                                 {(root_.root() / "register" / "register").string()}});
  // A RunOnce value marks a restart as pending. A yes then restarts once; the later no leaves the
  // count at 1 and brings a message instead.
  RegistryStore::forDataRoot().setString(
      Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "x", "y");
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(system_.restarts, 1);
  view_.answer = false;
  EXPECT_TRUE(RunFlow());
  EXPECT_EQ(system_.restarts, 1);
  EXPECT_EQ(view_.told.back(),
            "Joyvale ne fonctionnera correctement qu'après avoir relancé "
            "Windows.           ");
}

}  // namespace
}  // namespace jv::maint
