/*
 * Checks how a module is located, loaded and searched for symbols, using an install folder built
 * for each test. The return code of load and the text on stderr are checked together, because a
 * missing library and an unloadable one differ in both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ADLModule.h"
#include "InstallFolder.h"
#include "TempWorkFolder.h"

namespace fs = std::filesystem;

namespace {

class ADLModuleTest : public testing::Test {
 protected:
  ADLModuleTest() {
    // One loadable module and one plain text file with a library's extension cover success and
    // load failure.
    fs::create_symlink(UPQ_TEST_MODULE, install_ / "upqtestmod.so");
    TempWorkFolder::write(install_ / "broken.so", "not a library");
  }

  TempWorkFolder folder_;
  // Must stay declared after folder_, whose path its initializer uses.
  fs::path install_ = MakeInstallFolder(folder_.path());
};

}  // namespace

TEST_F(ADLModuleTest, LoadsFromTheInstallPathAndFindsSymbols) {
  ADLModule module;
  EXPECT_EQ(module.find("plainEntry"), nullptr);
  // The ".dll" name is resolved to the ".so" file in the install folder.
  ASSERT_EQ(module.load("upqtestmod.dll"), 0);
  EXPECT_EQ(fs::path(static_cast<const char*>(module.fullName())), install_ / "upqtestmod.so");
  auto entry = reinterpret_cast<long (*)(long)>(module.find("plainEntry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(41), 42);
  EXPECT_EQ(module.findFactory("plainEntry", 1), reinterpret_cast<void*>(entry));
  testing::internal::CaptureStderr();
  EXPECT_EQ(module.find("missing"), nullptr);
  EXPECT_EQ(module.findFactory("missing", 2), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ADLModuleTest, AMissingLibraryIsSilentAndABrokenOneReported) {
  // A library beside the current folder is never looked at.
  fs::copy_file(install_ / "upqtestmod.so", folder_.path() / "localmod.so");
  testing::internal::CaptureStderr();
  ADLModule missing;
  EXPECT_EQ(missing.load("nothere"), 1);
  EXPECT_EQ(missing.load("localmod"), 1);
  // A name with folder parts gives the same result as a missing library.
  EXPECT_EQ(missing.load("../JVC/upqtestmod"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  ADLModule broken;
  // The system code comes back negated, while the message shows it as positive 193.
  EXPECT_EQ(broken.load("broken"), -193);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "UPG0000: Error loading DLL broken, system RC = 193.\n");
  EXPECT_EQ(broken.find("plainEntry"), nullptr);
}
