// jvfirstrun on a new data root: the installed desk themes by position, kept on a second run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RegistryStore.h"
#include "ScratchDir.h"

namespace jv {
namespace {

// Must stay equal to the program's own kDesksKey, which its unnamed namespace hides from this
// test.
constexpr const char* kDesks = "Software\\Quorly\\Joyvale\\Desks";

// Sets the data root for this one command only, leaving the test's own environment alone. The
// result is the raw status of std::system, which is 0 when the program returned 0.
int runFirstRun(const test::ScratchDir& root) {
  const std::string command =
      "JOYVALE_ROOT='" + root.path().string() + "' '" JV_BUILD_DIR "/tools/jvfirstrun'";
  return std::system(command.c_str());
}

TEST(FirstRunTest, WritesTheDeskThemesByPositionAndKeepsWhatIsThere) {
  test::ScratchDir root;
  ASSERT_EQ(runFirstRun(root), 0);
  {
    // The enclosing block ends this handle's life before the program runs again on the same store.
    auto store = RegistryStore::open(root.file("registry.db"));
    ASSERT_TRUE(store);
    uint32_t count = 0;
    ASSERT_EQ(store->queryDword(Hive::LocalMachine, kDesks, "NumDesks", count), REG_OK);
    EXPECT_EQ(count, 4u);
    const char* expected[] = {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"};
    for (int n = 1; n <= 4; ++n) {
      std::string library;
      ASSERT_EQ(store->queryString(Hive::LocalMachine, kDesks, "Desk" + std::to_string(n), library),
                REG_OK);
      EXPECT_EQ(library, expected[n - 1]) << n;
    }
    std::string none;
    // Shows that the list ends at its count, with no entry written beyond the fourth.
    EXPECT_EQ(store->queryString(Hive::LocalMachine, kDesks, "Desk5", none), REG_NOT_FOUND);
    // A parent's own choice survives the next first run.
    ASSERT_EQ(store->setDword(Hive::LocalMachine, kDesks, "NumDesks", 2), REG_OK);
    // The first run put decor12.dll at this position, so a second run that overwrote it would
    // show.
    ASSERT_EQ(store->setString(Hive::LocalMachine, kDesks, "Desk2", "decor16.dll"), REG_OK);
  }
  ASSERT_EQ(runFirstRun(root), 0);
  auto store = RegistryStore::open(root.file("registry.db"));
  uint32_t count = 0;
  std::string second;
  ASSERT_EQ(store->queryDword(Hive::LocalMachine, kDesks, "NumDesks", count), REG_OK);
  ASSERT_EQ(store->queryString(Hive::LocalMachine, kDesks, "Desk2", second), REG_OK);
  // The program's own list has four themes, so 2 proves that a count already present is kept.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(second, "decor16.dll");
}

TEST(FirstRunTest, WritesTheDeskAccessoriesByTheirBareLibraryNames) {
  test::ScratchDir root;
  ASSERT_EQ(runFirstRun(root), 0);
  auto store = RegistryStore::open(root.file("registry.db"));
  ASSERT_TRUE(store);
  constexpr const char* kAccessories = "Software\\Quorly\\Joyvale\\Accessories";
  uint32_t count = 0;
  ASSERT_EQ(store->queryDword(Hive::LocalMachine, kAccessories, "NumAccessories", count), REG_OK);
  std::vector<std::string> libraries;
  // The stored names count from 1, so the loop runs up to and including the count.
  for (uint32_t n = 1; n <= count; ++n) {
    std::string library;
    ASSERT_EQ(store->queryString(Hive::LocalMachine, kAccessories, "Accessory" + std::to_string(n),
                                 library),
              REG_OK);
    libraries.push_back(library);
  }
  for (const char* library :
       {"JVEmail.dll", "JVName.dll", "JVChngr.dll", "JVPhoto.dll", "JVClndr.dll", "JVVMail.dll"}) {
    // Each library must be listed exactly once, at whatever position; unlike the themes above, the
    // order is not checked.
    EXPECT_EQ(std::count(libraries.begin(), libraries.end(), library), 1) << library;
  }
}

}  // namespace
}  // namespace jv
