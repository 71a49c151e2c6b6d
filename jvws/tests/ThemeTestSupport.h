// What the desk's theme tests share: a data root whose install folder holds the build's theme
// libraries and the test accessory libraries (linked in, as a real install holds them), the
// Desks key as the first run writes it, an application object over a fake platform and a
// child whose desk is loaded.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "CJoyvaleApp.h"
#include "CKid.h"
#include "DeskStrings.h"
#include "DeskTheme.h"
#include "FakeDeskPlatform.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace jv::test {

struct ShippedTheme {
  const char* module;  // also the library's logical name without ".dll"
  int position;        // its "Desk<n>" in the registry
};
inline const ShippedTheme kShippedThemes[] = {
    {"decor11", 1}, {"decor12", 2}, {"decor15", 3}, {"decor16", 4}};

class ThemeTest : public ::testing::Test {
 protected:
  ThemeTest() : app_(platform_) {
    namespace fs = std::filesystem;
    fs::create_directories(install());
    for (const fs::path& folder : {fs::path(JV_INSTALL_DIR), fs::path(JV_TEST_BIN_DIR)}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libdecor") || name.starts_with("libjvtestacc")) {
          fs::create_symlink(entry.path(), install() / name);
        }
      }
    }
    SetProductValue("", "Install Path", install().string() + "/");
    EXPECT_EQ(WriteSettingDword(DeskString(IDS_DESKS_SECTION), DeskString(IDS_NUM_DESKS), 4), 0);
    for (const ShippedTheme& theme : kShippedThemes) {
      SetDesk(theme.position, std::string(theme.module) + ".dll");
    }
    std::filesystem::create_directories(GetChildrenFolder() + "Alpha");
    kid_ = std::make_unique<CKid>("Alpha");
  }

  std::filesystem::path install() const { return root_.root() / "JVC"; }

  static void SetProductValue(const std::string& section, const std::string& name,
                              const std::string& value) {
    std::string key = "Software\\Quorly\\Joyvale";
    if (!section.empty()) key += "\\" + section;
    EXPECT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, key, name, value), REG_OK);
  }
  static void SetDesk(int position, const std::string& library) {
    SetProductValue(DeskString(IDS_DESKS_SECTION), DeskString(IDS_DESK) + std::to_string(position),
                    library);
  }
  // The accessory libraries, "Accessory1" on.
  static void SetAccessories(const std::vector<std::string>& libraries) {
    EXPECT_EQ(WriteSettingDword(DeskString(IDS_ACCESSORIES_SECTION),
                                DeskString(IDS_NUM_ACCESSORIES), uint32_t(libraries.size())),
              0);
    for (size_t n = 0; n < libraries.size(); ++n) {
      SetProductValue(DeskString(IDS_ACCESSORIES_SECTION),
                      DeskString(IDS_ACCESSORY) + std::to_string(n + 1), libraries[n]);
    }
  }

  // A counter of a test accessory library that is loaded; -1 when it is not loaded.
  int Counter(const std::string& library, const char* name) const {
    const std::string file = (install() / ("lib" + library + ".so")).string();
    void* handle = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return -1;
    const auto counter = reinterpret_cast<int (*)()>(::dlsym(handle, name));
    const int value = counter ? counter() : -2;
    ::dlclose(handle);
    return value;
  }

  bool Load(int position, int scale) {
    app_.SetDisplayScale(scale);
    return theme_.LoadDeskAndAccessories(&desk_, position, app_, *kid_);
  }

  std::vector<int> AccessoryIds() const {
    std::vector<int> ids;
    for (const auto& accessory : theme_.Accessories()) ids.push_back(accessory->GetAccessoryId());
    return ids;
  }

  TestRoot root_;
  FakeDeskPlatform platform_;
  CJoyvaleApp app_;
  std::unique_ptr<CKid> kid_;
  QWidget desk_;
  // Last, so its accessories go first.
  DeskTheme theme_;
};

}  // namespace jv::test
