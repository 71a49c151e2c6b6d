// What the desk changer's tests share: a data root whose install folder holds the build's theme
// and accessory libraries, the Desks key as a test sets it, and a changer loaded on a window
// standing for the desk.
#pragma once

#include <QCoreApplication>

#include "AccessoryTestSupport.h"
#include "CChanger.h"
#include "CChangerWnd.h"
#include "DeskStrings.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "Settings.h"

namespace jv::test {

class ChangerTest : public AccessoryRootTest {
 protected:
  ChangerTest() {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("libdecor") || name.starts_with("libJV")) {
        fs::create_symlink(entry.path(), install() / name);
      }
    }
    // The test theme with a long library name.
    fs::create_symlink(fs::path(JV_TEST_BIN_DIR) / "libdecorlongname15.so",
                       install() / "libdecorlongname15.so");
    changerLibrary_ = ResourceLibrary::load("JVChngr.dll");
    EXPECT_TRUE(changerLibrary_.isLoaded()) << changerLibrary_.error();
    desk_.show();
  }
  ~ChangerTest() override {
    // Windows left open go before the desk and the libraries.
    if (changer_ && changer_->Window()) delete changer_->Window();
  }

  // The Desks key: NumDesks and "Desk<n>" for each given name (null: no value).
  static void SetDesks(uint32_t count, const std::vector<const char*>& names) {
    const std::string section = DeskString(IDS_DESKS_SECTION);
    EXPECT_EQ(WriteSettingDword(section, DeskString(IDS_NUM_DESKS), count), 0);
    for (size_t n = 0; n < names.size(); ++n) {
      if (names[n]) {
        EXPECT_EQ(
            WriteSettingString(section, DeskString(IDS_DESK) + std::to_string(n + 1), names[n]), 0);
      }
    }
  }
  static void SetShippedDesks() {
    SetDesks(4, {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"});
  }

  // The changer loaded on the desk of `theme` (module name), whose desk number is `deskNumber`.
  CChanger& LoadChanger(const char* theme, int deskNumber, int scale = 1) {
    themeLibrary_ = ResourceLibrary::load(std::string(theme) + ".dll");
    EXPECT_TRUE(themeLibrary_.isLoaded()) << themeLibrary_.error();
    DA_DESKINFO info;
    info.deskNumber = deskNumber;
    info.pictureBase = uint32_t(std::stoi(std::string(theme).substr(5)) * 1000);
    info.scale = scale;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    changer_ = std::make_unique<CChanger>(&desk_);
    EXPECT_TRUE(changer_->Load(&desk_, &info, "Anna_Martin", 10, 2, QPoint(96, 75), 1, "",
                               themeLibrary_.module(), changerLibrary_.module()));
    return *changer_;
  }

  // Opens the changer's window and lets it paint once.
  CChangerWnd& Open() {
    changer_->DoAction();
    CChangerWnd* window = changer_->Window();
    EXPECT_NE(window, nullptr);
    window->grab();
    return *window;
  }

  RecordingDeskWindow desk_;
  ResourceLibrary changerLibrary_;
  ResourceLibrary themeLibrary_;
  std::unique_ptr<CChanger> changer_;
};

}  // namespace jv::test
