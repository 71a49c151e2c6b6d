// The conversion killed at many points: the desk sees only whole children and programs, a
// second run completes, and the earlier files are intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ConversionFixture.h"
#include "DesktopEntry.h"
#include "HelperProcess.h"
#include "LegacyIni.h"
#include "ListKidFolders.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Number of children in the edition, and so the count a completed conversion must reach.
constexpr int kKids = 6;

// Gives each child a greeting of 20000 bytes, so that a copy cut short shows in its size. The
// third child's first name is "Kid3:x"; the conversion rewrites that colon as "^" in kids.ini,
// which is the one change to the earlier files that the test allows for.
void MakeEdition(EarlierEdition& old) {
  old.WriteStandardApps();
  std::string kids = "[Kids]\r\nTotalKids=" + std::to_string(kKids) + "\r\n";
  for (int n = 1; n <= kKids; ++n) {
    const std::string sound = "greeting" + std::to_string(n) + ".wav";
    WriteFile(old.Programs() / sound, std::string(20000, 'w'));
    kids += "[Jv" + std::to_string(n) + "]\r\nFirstName=Kid" + std::to_string(n) +
            (n == 3 ? ":x" : "") +
            "\r\nLastName=Family\r\nExcludedApps=App1-\r\n"
            "StandardGreeting=0\r\nGreetingPath=" +
            Win(old.Programs() / sound) + "\r\n";
  }
  old.Write("kids.ini", kids);
}

// Returns at once with the helper's pid, or -1; the caller must Wait for it.
pid_t StartConversion(const fs::path& folder) {
  return StartHelper("jvmaint_convert_helper", folder.string());
}

// Every child folder the desk would list is whole; returns how many there are.
int CheckWholeChildren(const EarlierEdition& old) {
  // A kill can come before the children's folder exists, which counts as no children.
  int whole = 0;
  if (!fs::exists(old.Children())) return 0;
  for (const auto& entry : fs::directory_iterator(old.Children())) {
    const std::string name = entry.path().filename();
    // Folders beginning with "_" are not counted as children: after a kill they may remain half
    // made, and the completed second run must leave none. "Liste de base" holds the programs.
    if (name.front() == '_' || name == "Liste de base") continue;
    auto kid = LegacyIni::Load((entry.path() / "kid.ini").string(), LegacyIni::Encoding::Utf8);
    EXPECT_TRUE(kid) << name;
    EXPECT_EQ(kid->Get("JVVmail.dll", "StandardGreeting"), "1") << name;
    EXPECT_EQ(kid->Get("Joyvale", "UserID"), "-1") << name;
    const std::string greeting = kid->Get("Joyvale", "GreetingPath");
    // With an error code, a missing greeting gives a size that fails the comparison instead of
    // throwing out of the test.
    std::error_code ec;
    EXPECT_EQ(fs::file_size(greeting, ec), 20000u) << name;
    EXPECT_TRUE(fs::exists(entry.path() / "Applications et sites Web exclus" / "Paint.Encre"));
    ++whole;
  }
  return whole;
}

void CheckWholePrograms(const EarlierEdition& old) {
  if (!fs::exists(old.BaseList())) return;
  for (const auto& entry : fs::directory_iterator(old.BaseList())) {
    if (entry.path().extension() != ".Encre") continue;
    EXPECT_TRUE(DesktopEntry::load(entry.path())) << entry.path();
    fs::path side = entry.path();
    side.replace_extension(".ini");
    auto ini = LegacyIni::Load(side.string(), LegacyIni::Encoding::Utf8);
    EXPECT_EQ(ini->Get("Joyvale", "Order", "<none>") != "<none>", true) << side;
  }
}

// First one undisturbed run is timed, then ten fresh editions are converted and killed at growing
// delays. After each kill the state on disk is checked, and a second run over the same folder has
// to bring all six children.
TEST(InterruptedConversionTest, AKilledRunLeavesWholeChildrenAndASecondRunCompletes) {
  // How long a whole run takes here, to spread the kills over it.
  std::chrono::microseconds full;
  {
    TestRoot root;
    EarlierEdition old(root);
    MakeEdition(old);
    const auto start = std::chrono::steady_clock::now();
    const int status = Wait(StartConversion(old.Folder()));
    full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(CheckWholeChildren(old), kKids);
  }
  constexpr int kPoints = 10;
  int interrupted = 0;
  for (int point = 0; point < kPoints; ++point) {
    TestRoot root;
    EarlierEdition old(root);
    MakeEdition(old);
    const std::string appsBefore = ReadFile(old.Folder() / "apps.ini");
    const std::string kidsBefore = ReadFile(old.Folder() / "kids.ini");
    const pid_t pid = StartConversion(old.Folder());
    // Must end the test on -1: kill with that pid would signal every process the user may signal.
    ASSERT_GT(pid, 0);
    // Point 0 kills at once and point 9 after nine tenths of the time; with a full run of 500 ms
    // the delays are 0, 50, up to 450 ms.
    std::this_thread::sleep_for(full * point / kPoints);
    ::kill(pid, SIGKILL);
    // A helper that ended before the kill keeps its pid until it is waited for, so the signal
    // can't reach another process; it then counts as exited, not interrupted.
    if (WIFSIGNALED(Wait(pid))) ++interrupted;

    const int whole = CheckWholeChildren(old);
    EXPECT_LE(whole, kKids);
    // Every list of the children (the desk's, the mail's recipients) holds the whole ones.
    EXPECT_EQ(int(ListKidFolders(old.Children().string() + "/").size()), whole) << point;
    CheckWholePrograms(old);
    EXPECT_EQ(ReadFile(old.Folder() / "apps.ini"), appsBefore);
    const std::string kidsAfter = ReadFile(old.Folder() / "kids.ini");
    // Depending on the moment of the kill, kids.ini is either untouched or already has the
    // replaced colon.
    EXPECT_TRUE(kidsAfter == kidsBefore ||
                kidsAfter.find("FirstName=Kid3^x\r\n") != std::string::npos);

    const int status = Wait(StartConversion(old.Folder()));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << point;
    EXPECT_EQ(CheckWholeChildren(old), kKids) << point;
    for (const auto& entry : fs::directory_iterator(old.Children())) {
      EXPECT_NE(entry.path().filename().string().front(), '_') << entry.path();
    }
  }
  // If every run had finished before its kill, the checks above would have shown nothing about
  // interruption.
  EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace jv::maint
