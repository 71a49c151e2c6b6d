// The first-version converter killed at many points of a conversion in place: every file of the
// first version is still there, unchanged, under its name or its backup name; the settings file
// is the earlier one or the whole new one; and a second run gives the whole result.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "FirstVersionFixture.h"
#include "HelperProcess.h"
#include "LegacyIni.h"
#include "MailStore.h"
#include "VMailStore.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

constexpr int kKids = 8;

pid_t StartConverter(const fs::path& target) {
  return StartHelper("jvfirstconv_helper", target.string());
}

bool Succeeded(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A first version installed in the new installation's folder, as the shell names it.
struct InPlace {
  InPlace() {
    install.WriteStandard(kKids, 60000);
    WriteFile(target / "joyvale.exe", "MZ");
    WriteFile(target / "Joyvale.ini", "[Joyvale]\r\nshell=progman.exe\r\n");
    WriteFile(root.root() / "Windows" / "system.ini",
              "[boot]\r\nshell=" + (target / "joyvale.exe").string() + "\r\n");
    for (const auto& entry : fs::recursive_directory_iterator(install.Data())) {
      if (entry.is_regular_file()) before[entry.path()] = ReadFile(entry.path());
    }
  }

  // Each first-version file under its name or the first backup name, unchanged.
  void CheckFirstVersionFiles() const {
    for (const auto& [path, bytes] : before) {
      fs::path backup = path;
      backup.replace_extension(".1");
      const bool kept =
          ReadFile(path) == bytes || (fs::exists(backup) && ReadFile(backup) == bytes);
      EXPECT_TRUE(kept) << path;
    }
  }

  // The settings file holds the conversion whole, or nothing of it.
  bool SettingsWhole() const {
    const auto ini = LegacyIni::Load((target / "Joyvale.ini").string());
    EXPECT_TRUE(ini);
    if (!ini->HasSection("Kids")) return false;
    EXPECT_EQ(ini->Get("Apps", "TotalApps"), "4");
    EXPECT_EQ(ini->Get("Kids", "TotalKids"), std::to_string(kKids + 1));
    EXPECT_EQ(ini->Get("Jv" + std::to_string(kKids), "NoteBorder"), "2");
    return true;
  }

  // `backedUp`: the first version's files were all moved aside (a run stopped among the
  // backups leaves the children's files that it had not reached under their names).
  void CheckWholeResult(bool backedUp) const {
    EXPECT_TRUE(SettingsWhole());
    const auto ini = LegacyIni::Load((target / "Joyvale.ini").string());
    EXPECT_EQ(ini->Get("Joyvale", "shell"), "progman.exe");
    EXPECT_EQ(ini->Get("Joyvale", "StartupOptions"), "2");
    EXPECT_EQ(ini->Get("Jv1", "ExcludedApps"), "App1-App2-");
    EXPECT_EQ(ini->Get("Jv3", "NoteText"), "Ma note à moi");
    for (int k = 1; k <= kKids; ++k) {
      if (k == 2) continue;
      const fs::path child = install.Data() / ("Jv" + std::to_string(k));
      const auto mail = mail::DecodeMailStore(ReadFile(child / "email.inf"));
      EXPECT_TRUE(mail && mail->size() == 2) << child;
      const auto voice = vmail::DecodeVMailStore(ReadFile(child / "vmail.inf"));
      ASSERT_TRUE(voice && voice->size() == 3) << child;
      EXPECT_EQ((*voice)[1].file, "MSG00001.WAV");
      EXPECT_EQ(fs::file_size(child / "MSG00001.WAV"), 60004u);
      EXPECT_TRUE(fs::exists(child / "collect.inf"));
      if (backedUp) {
        EXPECT_EQ(ReadFile(child / "notepad.1"), before.at(child / "notepad.inf"));
      }
    }
    EXPECT_FALSE(fs::exists(install.Data() / "Kid.INF"));
    EXPECT_FALSE(fs::exists(install.Data() / "Program.inf"));
  }

  TestRoot root;
  fs::path target = root.root() / "JVC";
  FirstVersionInstall install{target, root.base() / "Programs"};
  std::map<fs::path, std::string> before;
};

TEST(FirstVersionInterruptedTest, AKilledConversionLosesNothingAndASecondRunCompletes) {
  std::chrono::microseconds full;
  {
    InPlace setUp;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Succeeded(Wait(StartConverter(setUp.target))));
    full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
    setUp.CheckFirstVersionFiles();
    setUp.CheckWholeResult(true);
  }
  constexpr int kPoints = 12;
  int interrupted = 0, settingsWritten = 0;
  for (int point = 0; point < kPoints; ++point) {
    InPlace setUp;
    const pid_t pid = StartConverter(setUp.target);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(full * point / kPoints);
    ::kill(pid, SIGKILL);
    if (WIFSIGNALED(Wait(pid))) ++interrupted;

    setUp.CheckFirstVersionFiles();
    const bool written = setUp.SettingsWhole();
    settingsWritten += written;
    ASSERT_TRUE(Succeeded(Wait(StartConverter(setUp.target)))) << point;
    setUp.CheckFirstVersionFiles();
    setUp.CheckWholeResult(!written);
  }
  EXPECT_GT(interrupted, 0);
  RecordProperty("interrupted", interrupted);
  RecordProperty("settingsWritten", settingsWritten);
}

}  // namespace
}  // namespace jv::maint
