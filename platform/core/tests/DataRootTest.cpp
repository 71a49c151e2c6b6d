/*
 * Checks where the data root, the install path and the run folder are found, and that what lies in
 * the root is closed to other accounts. Most tests point JOYVALE_ROOT at a scratch folder before
 * calling anything, because the functions follow the variable as it is at that time. Privacy is
 * checked through mode bits, both for a fresh root and for one that already exists with wider
 * modes. The umask is shared by the whole process: PrepareDataRoot leaves it at 077, and the last
 * test checks that started programs do not inherit that value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "AtomicFile.h"
#include "DataRoot.h"
#include "ProcessLauncher.h"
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
  // Appending an empty path adds the closing slash, so "/a/b" becomes "/a/b/". Path comparison
  // tells the two apart, and installPath is expected to give the form with the slash.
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
  // The null case must stay first: it relies on a fresh registry without the value, and the cases
  // after it store one that is not removed.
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
  // An empty variable counts as not set, so the default below HOME applies.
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
  // The "new" folder does not exist yet, so runFolder has to make the root as well as "run" in it.
  test::ScopedEnv root("JOYVALE_ROOT", (dir.path() / "new").string());
  fs::path run = runFolder();
  EXPECT_EQ(run, dir.path() / "new" / "run");
  struct stat info;
  ASSERT_EQ(::stat(run.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Uses lstat, so a link is described by its own mode and not its target's. Failure gives 07777,
// which no case expects, so a missing file cannot pass.
mode_t ModeOf(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// The family's data is not for the other accounts of the computer: a fresh root and what the
// programs make in it are private from the start.
TEST(DataRootTest, AFreshRootAndWhatIsMadeInItArePrivate) {
  test::ScratchDir dir;
  const fs::path root = dir.path() / "home" / "joyvale";
  test::ScopedEnv rootVariable("JOYVALE_ROOT", root.string());
  ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                                   "Install Path", "/opt/JVC/"),
            REG_OK);
  // The standard call asks for 0777 and knows nothing of the root's rules, so these folders come
  // out as 0700 only if the umask is already 077 by now.
  fs::create_directories(root / "Enfants" / "Anne");
  ASSERT_TRUE(WriteFileAtomically(root / "Enfants" / "Anne" / "kid.ini", "[Joyvale]\n"));
  const struct {
    fs::path path;
    mode_t mode;
  } expected[] = {
      {root, 0700},
      {root / "registry.db", 0600},
      {root / "Enfants", 0700},
      {root / "Enfants" / "Anne", 0700},
      {root / "Enfants" / "Anne" / "kid.ini", 0600},
      {runFolder(), 0700},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.path.string());
    EXPECT_EQ(ModeOf(e.path), e.mode);
  }
}

TEST(DataRootTest, AnOlderRootOpenToOthersIsTightenedOnceWithALogLine) {
  test::ScratchDir dir;
  const fs::path root = dir.path() / "joyvale";
  const fs::path outside = dir.path() / "outside.txt";
  fs::create_directories(root / "Enfants" / "Anne");
  fs::create_directories(root / "JVC");
  test::writeText((root / "registry.db").string(), "");
  test::writeText((root / "Enfants" / "Anne" / "kid.ini").string(), "[Joyvale]\n");
  test::writeText((root / "JVC" / "jbrowser").string(), "#!/bin/sh\n");
  test::writeText(outside.string(), "not ours\n");
  // chmod follows links, so a walk that did not skip this one would turn the outside file from
  // 0644 into 0600.
  fs::create_symlink(outside, root / "link");
  const struct {
    fs::path path;
    mode_t before, after;
  } cases[] = {
      {root, 0755, 0700},
      {root / "registry.db", 0644, 0600},
      {root / "Enfants", 0775, 0700},
      {root / "Enfants" / "Anne", 0755, 0700},
      {root / "Enfants" / "Anne" / "kid.ini", 0666, 0600},
      {root / "JVC", 0755, 0700},
      {root / "JVC" / "jbrowser", 0755, 0700},
      {outside, 0644, 0644},  // through a link: not the family's file
  };
  // The starting modes are set explicitly, so they do not depend on the umask in force when the
  // files were made. Tightening keeps the owner's bits and clears the rest: 0755 becomes 0700, so
  // the script stays executable, and 0666 becomes 0600.
  for (const auto& c : cases) ::chmod(c.path.c_str(), c.before);
  test::ScopedEnv rootVariable("JOYVALE_ROOT", root.string());

  testing::internal::CaptureStderr();
  RegistryStore::forDataRoot();
  // Runs on a root that the line above has already opened; the single log line counted below
  // covers both calls.
  PrepareDataRoot();
  const std::string log = testing::internal::GetCapturedStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(ModeOf(c.path), c.after);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find(root.string()), std::string::npos) << log;
}

// The programs the desk starts keep their own way of making files.
TEST(DataRootTest, StartedProgramsGetTheUmaskWeWereStartedWith) {
  test::ScratchDir dir;
  test::ScopedEnv rootVariable("JOYVALE_ROOT", (dir.path() / "root").string());
  // Starts from a known 022, so the 077 found at the end must have been set by PrepareDataRoot.
  const mode_t before = ::umask(022);
  PrepareDataRoot();
  const std::string out = dir.file("umask");
  LaunchFailure failure;
  ProcessLauncher launcher({{"/bin/sh", "-c", "umask > " + out}, {}});
  const pid_t pid = launcher.startDetached(failure);
  ASSERT_GT(pid, 0);
  // The program is detached and not waited for, so its output is polled, for at most 500 times 10
  // ms, or 5 seconds.
  for (int i = 0; i < 500 && test::readText(out).empty(); ++i) ::usleep(10000);
  char expected[8];
  // Four octal digits and a line break, such as "0022\n", are the form in which the shell prints
  // its umask.
  std::snprintf(expected, sizeof expected, "%04o\n", unsigned(StartingUmask()));
  EXPECT_EQ(test::readText(out), expected);
  EXPECT_NE(StartingUmask(), 077);
  // umask returns the value it replaces, so this line restores the old one and checks the current
  // one in a single call.
  EXPECT_EQ(::umask(before), 077u);
}

}  // namespace
}  // namespace jv
