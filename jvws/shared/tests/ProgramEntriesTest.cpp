/*
 * Checks the entries that start the program or its registry fixer: values in the registry store
 * and, for the RunServices one, an autostart file for the session. The fixture works in a data
 * root of its own and reads the store directly through Value, so what the Set functions write is
 * checked apart from what the Is functions answer. The other tests cover the special folders found
 * through the XDG directories, the start folder and filters for choosing a program file, and the
 * system's memory figures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "CSystemInfo.h"
#include "DesktopEntry.h"
#include "ProgramEntries.h"
#include "ProgramFileFilter.h"
#include "RegistryStore.h"
#include "SystemFolders.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using ::testing::ElementsAre;

constexpr const char* kRunServices = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";
constexpr const char* kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

class ProgramEntriesTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  // The entries name the running program, which here is the test itself. Its path is taken from
  // /proc so that GetModulePath is checked against another source.
  const std::string program_ = fs::canonical("/proc/self/exe").string();
  const fs::path autostart_ = root_.base() / "config" / "autostart" / "Joyvale.desktop";

  RegistryStore& Store() { return RegistryStore::forDataRoot(); }
  std::optional<std::string> Value(const char* key, const char* name) {
    std::string text;
    // Any result but REG_OK gives an empty optional, so a failing store looks the same as a
    // missing value here.
    if (Store().queryString(Hive::LocalMachine, key, name, text) != REG_OK) return std::nullopt;
    return text;
  }
};

TEST_F(ProgramEntriesTest, TheRunServicesEntryStartsTheDeskWithTheSession) {
  EXPECT_EQ(GetModulePath(), program_);
  EXPECT_FALSE(IsRunServicesEntrySet());
  SetRunServicesEntry(true);
  EXPECT_TRUE(IsRunServicesEntrySet());
  EXPECT_EQ(Value(kRunServices, "Joyvale"), program_);
  const std::optional<DesktopEntry> entry = DesktopEntry::load(autostart_);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name(), "Joyvale");
  // The store holds the bare path, but the autostart command goes through env to hand JOYVALE_ROOT
  // on, so that the program started with the session finds the same data root.
  EXPECT_EQ(entry->command(),
            (std::vector<std::string>{"env", "JOYVALE_ROOT=" + root_.root().string(), program_}));

  SetRunServicesEntry(false);
  EXPECT_FALSE(IsRunServicesEntrySet());
  EXPECT_FALSE(Value(kRunServices, "Joyvale"));
  EXPECT_FALSE(fs::exists(autostart_));
}

TEST_F(ProgramEntriesTest, TheEntryComparesIgnoringCaseAndAnotherProgramsIsReplaced) {
  // Both the value's name and the path in it differ from the expected ones in case only, and the
  // entry still counts as set.
  const std::string upper = asciiUpper(program_);
  ASSERT_EQ(Store().setString(Hive::LocalMachine, kRunServices, "joyvale", upper), REG_OK);
  EXPECT_TRUE(IsRunServicesEntrySet());
  SetRunServicesEntry(true);
  EXPECT_EQ(Value(kRunServices, "Joyvale"), upper);  // already set: left as written
  SetRunServicesEntry(false);
  EXPECT_FALSE(Value(kRunServices, "Joyvale"));

  // A path to another program under the same name counts as not set, so setting the entry
  // overwrites it.
  ASSERT_EQ(Store().setString(Hive::LocalMachine, kRunServices, "Joyvale", "/other/Joyvale"),
            REG_OK);
  EXPECT_FALSE(IsRunServicesEntrySet());
  SetRunServicesEntry(true);
  EXPECT_EQ(Value(kRunServices, "Joyvale"), program_);
}

TEST_F(ProgramEntriesTest, TheRegistryFixerEntryNamesTheFixerBesideTheProgram) {
  // The fixer's path is built from the folder of the running program, not from the data root.
  const std::string fixer = fs::path(program_).parent_path().string() + "/JVFixReg.exe";
  SetRegistryFixerEntry(true);
  EXPECT_TRUE(IsRegistryFixerEntrySet());
  EXPECT_EQ(Value(kRunOnce, "JV Registry Fixer"), fixer);
  EXPECT_FALSE(fs::exists(autostart_.parent_path()));  // kept in the store only
  SetRegistryFixerEntry(false);
  EXPECT_FALSE(IsRegistryFixerEntrySet());
  EXPECT_FALSE(Value(kRunOnce, "JV Registry Fixer"));
}

TEST_F(ProgramEntriesTest, SpecialFoldersComeFromTheXdgFolders) {
  std::string path = "unchanged";
  // A folder that does not exist is refused and the output keeps its old text; path is written on
  // success only.
  EXPECT_FALSE(GetSpecialFolderPath(CSIDL_STARTMENU, &path));
  EXPECT_EQ(path, "unchanged");
  fs::create_directories(root_.base() / "shared" / "applications");
  ASSERT_TRUE(GetSpecialFolderPath(CSIDL_STARTMENU, &path));
  EXPECT_EQ(path, (root_.base() / "shared" / "applications").string());
  // With both folders present the user's own comes before the shared one, which served as the
  // fallback above.
  fs::create_directories(root_.base() / "data" / "applications");
  ASSERT_TRUE(GetSpecialFolderPath(CSIDL_STARTMENU, &path));
  EXPECT_EQ(path, (root_.base() / "data" / "applications").string());

  root_.set("HOME", root_.base().string());
  // HOME alone is not enough: the documents folder is known once user-dirs.dirs names it.
  EXPECT_FALSE(GetSpecialFolderPath(CSIDL_PERSONAL, &path));
  test::WriteFile(root_.base() / "config" / "user-dirs.dirs",
                  "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  ASSERT_TRUE(GetSpecialFolderPath(CSIDL_PERSONAL, &path));
  EXPECT_EQ(path, (root_.base() / "Mes documents").string());
  EXPECT_FALSE(GetSpecialFolderPath(99, &path));
}

TEST_F(ProgramEntriesTest, TheProgramDialogOpensOnTheStartMenusProgramsFolder) {
  EXPECT_FALSE(ProgramBrowseFolder());
  const fs::path startMenu = root_.base() / "data" / "applications";
  fs::create_directories(startMenu);
  EXPECT_EQ(ProgramBrowseFolder(), startMenu.string());
  // The Programs folder is preferred when it exists; until then the start menu folder itself is
  // used, and with neither the answer is empty.
  fs::create_directories(startMenu / "Programs");
  EXPECT_EQ(ProgramBrowseFolder(), (startMenu / "Programs").string());
}

TEST(ProgramFileFilterTest, FiltersOfferDesktopEntriesAndProgramFilesWithoutExtension) {
  const std::string entries = "Raccourcis d'applications (*.desktop)";
  const std::string all = "Tous les fichiers (*)";
  EXPECT_THAT(ProgramFileFilters(0), ElementsAre(entries, all));
  EXPECT_THAT(ProgramFileFilters(1), ElementsAre(entries, all));
  EXPECT_THAT(ProgramFileFilters(2), ElementsAre(all));
  // An index outside the known ones, such as -1, gets the list with the single filter for all
  // files.
  EXPECT_EQ(ProgramFileFilters(-1), ProgramFileFilters(2));
}

TEST(SystemInfoTest, MemoryFiguresAreConsistent) {
  EXPECT_FALSE(CSystemInfo::IsWindows9xFamily());
  // The figures come from the running machine, so they are checked against each other and against
  // bounds, not against fixed numbers.
  const uint32_t total = CSystemInfo::GetMemorySize(CSystemInfo::kTotalPhysical);
  EXPECT_GT(total, 0u);
  EXPECT_LE(CSystemInfo::GetMemorySize(CSystemInfo::kAvailablePhysical), total);
  EXPECT_LE(CSystemInfo::GetMemorySize(CSystemInfo::kMemoryLoad), 100u);
  EXPECT_GE(CSystemInfo::GetMemorySize(CSystemInfo::kTotalVirtual), total);
  EXPECT_EQ(CSystemInfo::GetMemorySize(7), 0u);
  uint32_t physical = 0;
  // Null pointers mark the figures the caller does not want; the fourth one receives the total
  // physical memory.
  GetMemoryStatus(nullptr, nullptr, nullptr, &physical, nullptr, nullptr, nullptr);
  EXPECT_EQ(physical, total);
}

}  // namespace
}  // namespace jv
