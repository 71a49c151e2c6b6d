// What the name plate's tests share: the shipped themes, the plate's library and a child's
// kid.ini in a test root, and a window standing for the desk.
#pragma once

#include "AccessoryTestSupport.h"
#include "CName.h"
#include "IniSettings.h"
#include "LOGFONTA.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "SettingsFolders.h"

namespace jv::test {

// The shipped themes, the plate's accessory library and a child's kid.ini in a test root.
class NamePlateTest : public AccessoryRootTest {
 protected:
  NamePlateTest() {
    for (const char* name : {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"}) {
      themes_.push_back(ResourceLibrary::load(name, JV_INSTALL_DIR));
      EXPECT_TRUE(themes_.back().isLoaded()) << themes_.back().error();
    }
    plateLibrary_ = ResourceLibrary::load("JVName.dll", JV_INSTALL_DIR);
    EXPECT_TRUE(plateLibrary_.isLoaded()) << plateLibrary_.error();
    desk_.show();
  }

  std::string KidIni(const std::string& child) const {
    std::filesystem::create_directories(GetKidIniPath(child, false));
    return GetKidIniPath(child, true);
  }
  void SetFullName(const std::string& child, int value) {
    ASSERT_TRUE(WriteIniInt("JVName.dll", "FullName", value, KidIni(child)));
  }
  int StoredFullName(const std::string& child) {
    int value = -1;
    ReadIniInt("JVName.dll", "FullName", &value, -1, KidIni(child));
    return value;
  }

  std::unique_ptr<CName> LoadPlate(const std::string& child, const QString& theme, int scale = 1) {
    DA_DESKINFO info;
    info.deskNumber = 1;
    info.pictureBase = 11000;
    info.scale = scale;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    if (theme == "decor16") info.deskNumber = 4, info.pictureBase = 16000;
    auto plate = std::make_unique<CName>(&desk_);
    loaded_ = plate->Load(&desk_, &info, QString::fromStdString(child), 30, 1, QPoint(258, 102), 1,
                          "", theme, plateLibrary_.module());
    return plate;
  }

  std::vector<ResourceLibrary> themes_;
  ResourceLibrary plateLibrary_;
  RecordingDeskWindow desk_;
  bool loaded_ = false;
};

}  // namespace jv::test
