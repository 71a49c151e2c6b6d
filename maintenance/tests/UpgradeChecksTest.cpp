/*
 * Checks the decisions an upgrade rests on: version order, the recorded browser, a pending
 * restart, command-line splitting, the program folders and the uninstaller entry. Tests that use
 * the registry or files create a TestRoot first, then plant state through RegistryStore or
 * WriteFile. They also run the check before the deciding state is planted, so that the later
 * answer is known to come from it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RegistryStore.h"
#include "TestRoot.h"
#include "UpgradeChecks.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using test::TestRoot;
using test::WriteFile;

constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";

TEST(UpgradeChecksTest, VersionsCompareNumbersAsNumbers) {
  struct Case {
    const char* required;
    const char* installed;
    bool atLeast;
  } cases[] = {
      {"4.0.0.0", "4.72.3110.0", true},
      {"4.0.0.0", "5.0", true},
      {"4.0.0.0", "4.0", true},
      {"4.0.0.0", "10.0", true},
      {"4.0.0.0", "3.9.9", false},
      {"4.0.0.0", "108.0.5359.220", true},
      {"4.0.0.0", "4.0.0.0", true},
      {"4.1", "4.0b", false},
      {"4.0b", "4.1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsVersionAtLeast(c.required, c.installed), c.atLeast)
        << c.required << " vs " << c.installed;
  }
}

// With no Version value recorded the check answers false, so an absent browser counts as too old.
TEST(UpgradeChecksTest, TheBrowserCheckReadsTheRecordedVersion) {
  TestRoot root;
  EXPECT_FALSE(IsBrowserVersionAtLeast("4.0.0.0"));
  RegistryStore::forDataRoot().setString(
      Hive::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", "6.5.3");
  EXPECT_TRUE(IsBrowserVersionAtLeast("4.0.0.0"));
}

TEST(UpgradeChecksTest, ARestartIsPendingForEachOfItsSigns) {
  struct Case {
    const char* name;
    std::function<void(TestRoot&)> make;
  } cases[] = {
      {"renames",
       [](TestRoot&) {
         RegistryStore::forDataRoot().setString(
             Hive::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
             "PendingFileRenameOperations", "x");
       }},
      {"wininit",
       [](TestRoot& r) {
         WriteFile(r.root() / "Windows" / "wininit.ini", "[Rename]\r\nNUL=x\r\n");
       }},
      {"RunOnce",
       [](TestRoot&) {
         RegistryStore::forDataRoot().setString(Hive::LocalMachine,
                                                std::string(kCurrentVersion) + "RunOnce", "a", "b");
       }},
      {"RunServicesOnce",
       [](TestRoot&) {
         RegistryStore::forDataRoot().setString(
             Hive::LocalMachine, std::string(kCurrentVersion) + "RunServicesOnce", "a", "b");
       }},
      {"RunOnceEx",
       [](TestRoot&) {
         RegistryStore::forDataRoot().createKey(Hive::LocalMachine,
                                                std::string(kCurrentVersion) + "RunOnceEx\\0001");
       }},
      {"reboot-required", [](TestRoot& r) { WriteFile(r.base() / "reboot-required", ""); }},
  };
  for (const Case& c : cases) {
    // A fresh root on each turn keeps one sign from answering for the next.
    TestRoot root;
    const std::string flag = (root.base() / "reboot-required").string();
    // Two near misses that must not count: a [Rename] section with no entry, and a RunOnceEx key
    // with no subkey.
    WriteFile(root.root() / "Windows" / "wininit.ini", "[Rename]\r\n");
    RegistryStore::forDataRoot().createKey(Hive::LocalMachine,
                                           std::string(kCurrentVersion) + "RunOnceEx");
    EXPECT_FALSE(IsRebootPending(flag)) << c.name;
    c.make(root);
    EXPECT_TRUE(IsRebootPending(flag)) << c.name;
  }
}

// Two backslashes before a quote give one backslash and the quote still groups; a single one makes
// the quote literal. Backslashes elsewhere stay as they are. A quoted nothing is one empty
// argument, an empty line none.
TEST(UpgradeChecksTest, CommandLinesSplitByWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"/r:n /q:1", {"/r:n", "/q:1"}},
      {"  a   b  ", {"a", "b"}},
      {"\"C:\\Program Files\\x.exe\" /q", {"C:\\Program Files\\x.exe", "/q"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.line), c.args) << c.line;
}

TEST(UpgradeChecksTest, FindsTheEditionsFolders) {
  TestRoot root;
  RegistryStore& store = RegistryStore::forDataRoot();
  const std::string old = "Software\\Quorly\\Joyvale Hearthline\\";
  EXPECT_EQ(FindOldProgramFolder(), "");
  // The test creates neither old folder, so the recorded text alone decides; its backslashes
  // become slashes and the closing one goes.
  store.setString(Hive::LocalMachine, old + "1.2", "Install Path", "\\old\\jv12\\");
  EXPECT_EQ(FindOldProgramFolder(), "/old/jv12");
  // 1.5 wins although 1.2 is still recorded, and the program's name is cut off to leave its
  // folder.
  store.setString(Hive::LocalMachine, old + "1.5", "Install Path", "\\old\\jv15\\JOYVALE.Exe");
  EXPECT_EQ(FindOldProgramFolder(), "/old/jv15");

  EXPECT_FALSE(FindCurrentProgramFolder());
  // Empty, relative, bare root and nonexistent paths are each refused: unlike the old folder, this
  // one must exist.
  for (const std::string bad : {"", "JVC", "/", "/none/JVC"}) {
    store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale", "Install Path", bad);
    EXPECT_FALSE(FindCurrentProgramFolder()) << bad;
  }
  fs::create_directories(root.root() / "JVC");
  store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale", "Install Path",
                  (root.root() / "JVC").string() + "//");
  EXPECT_EQ(FindCurrentProgramFolder(), (root.root() / "JVC").string());
}

TEST(UpgradeChecksTest, RegistersTheUninstallerOnlyInAnExistingEntry) {
  TestRoot root;
  RegistryStore& store = RegistryStore::forDataRoot();
  const std::string key = std::string(kCurrentVersion) + "Uninstall\\Joyvale Surfkeep";
  // No entry exists yet, so this call must not create one; openKey gives 0 only for a key that is
  // there.
  RegisterUninstaller("/p/JVC");
  EXPECT_NE(store.openKey(Hive::LocalMachine, key), 0);
  store.createKey(Hive::LocalMachine, key);
  RegisterUninstaller("/p/JVC");
  std::string value;
  store.queryString(Hive::LocalMachine, key, "UninstallString", value);
  EXPECT_EQ(value, "/p/JVC/JVUn.exe");
}

}  // namespace
}  // namespace jv::maint
