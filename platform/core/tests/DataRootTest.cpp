#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DataRoot.h"
#include "RegistryStore.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

TEST(DataRootTest, FollowsJoyvaleRoot) {
  test::ScratchDir dir;
  test::ScopedEnv root("JOYVALE_ROOT", dir.path().string());
  EXPECT_EQ(dataRoot(), dir.path());
  EXPECT_EQ(registryPath(), dir.path() / "registry.db");
}

TEST(DataRootTest, TheInstallPathIsTheSettingElseTheProgramsOwnFolder) {
  test::ScratchDir dir;
  test::ScopedEnv root("JOYVALE_ROOT", dir.path().string());
  const fs::path programFolder = fs::canonical("/proc/self/exe").parent_path() / "";
  struct Case {
    const char* setting;  // null: no value
    fs::path expected;
  } cases[] = {
      {nullptr, programFolder},
      {"", programFolder},
      {"relative/JVC", programFolder},
      {"/opt/Joyvale/JVC", "/opt/Joyvale/JVC/"},
      {"/opt/Joyvale/JVC/", "/opt/Joyvale/JVC/"},
  };
  RegistryStore& store = RegistryStore::forDataRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "no value");
    if (c.setting) {
      ASSERT_EQ(store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale", "Install Path",
                                c.setting),
                REG_OK);
    }
    EXPECT_EQ(installPath(), c.expected);
  }
}

TEST(DataRootTest, DefaultsUnderHome) {
  test::ScratchDir home;
  test::ScopedEnv homeVariable("HOME", home.path().string());
  test::ScopedEnv root("JOYVALE_ROOT", "");
  EXPECT_EQ(dataRoot(), home.path() / ".local/share/joyvale");
}

TEST(DataRootTest, ARelativeRootIsMadeAbsolute) {
  test::ScopedEnv root("JOYVALE_ROOT", "relative/root");
  EXPECT_TRUE(dataRoot().is_absolute());
  EXPECT_EQ(dataRoot(), fs::current_path() / "relative/root");
}

TEST(DataRootTest, TheRunFolderIsPrivate) {
  test::ScratchDir dir;
  test::ScopedEnv root("JOYVALE_ROOT", (dir.path() / "new").string());
  fs::path run = runFolder();
  EXPECT_EQ(run, dir.path() / "new" / "run");
  struct stat info;
  ASSERT_EQ(::stat(run.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace jv
