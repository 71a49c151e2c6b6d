// Fixture of the child settings window's accessories page and greeting offscreen: the child
// settings fixture with an install folder of its own in the test root, into which a test puts
// the accessory libraries (listed in the settings store as a first run lists them) and the
// recording dialog library it needs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CKidSettingsWin.h"
#include "KidSettingsFixture.h"
#include "RegistryStore.h"
#include "Settings.h"

namespace jv::test {

class KidSetupFixture : public KidSettingsFixture {
 protected:
  KidSetupFixture() {
    std::filesystem::create_directories(install());
    // What the accessory libraries link.
    for (const char* library : {"libJVACSSRY.so", "libjvaccessorycommon.so"}) {
      std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / library,
                                      install() / library);
    }
    RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                           "Install Path", install().string() + "/");
  }

  std::filesystem::path install() const { return root_.root() / "JVC"; }

  // The accessories, in this order, by their logical names ("JVEmail.dll"); the build's
  // library is put in the install folder for each one it has.
  void InstallAccessories(const std::vector<std::string>& names) {
    const std::string section = DeskString(IDS_ACCESSORIES_SECTION);
    ASSERT_EQ(WriteSettingDword(section, DeskString(IDS_NUM_ACCESSORIES), uint32_t(names.size())),
              0);
    for (size_t n = 0; n < names.size(); ++n) {
      ASSERT_EQ(
          WriteSettingString(section, DeskString(IDS_ACCESSORY) + std::to_string(n + 1), names[n]),
          0);
      const std::string file = "lib" + names[n].substr(0, names[n].size() - 4) + ".so";
      const std::filesystem::path built = std::filesystem::path(JV_INSTALL_DIR) / file;
      if (std::filesystem::exists(built) && !std::filesystem::exists(install() / file)) {
        std::filesystem::create_symlink(built, install() / file);
      }
    }
  }
  // The shipped accessories, as a first run lists them.
  void InstallShippedAccessories() {
    InstallAccessories(
        {"JVEmail.dll", "JVVMail.dll", "JVClndr.dll", "JVPhoto.dll", "JVName.dll", "JVChngr.dll"});
  }

  // The child read from its kid.ini, as the children page reads it before its settings open.
  CKid* Loaded(const std::string& first, const std::string& last = {}) {
    CKid* kid = FindKid(first, last);
    if (kid) kid->Load();
    return kid;
  }
  // A sheet in add mode (no child) or for `kid`.
  std::unique_ptr<CKidSettingsWin> Sheet(CKid* kid = nullptr) {
    return std::make_unique<CKidSettingsWin>(app_, kid, nullptr, 0, nullptr);
  }
};

}  // namespace jv::test
