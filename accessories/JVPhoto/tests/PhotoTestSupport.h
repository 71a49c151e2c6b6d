// What the photo's tests share: a data root whose install folder holds the build's theme,
// accessory and icon-editor libraries (or not the last), a child's folder, and a photo loaded
// on a window standing for the desk.
#pragma once

#include <QCoreApplication>

#include "AccessoryTestSupport.h"
#include "CImage.h"
#include "CPhoto.h"
#include "CPhotoWnd.h"
#include "IniSettings.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "SettingsFolders.h"

namespace jv::test {

// Each test gets one photo at a time in photo_; LoadPhoto replaces it, so a reference from an
// earlier call is no longer valid.
class PhotoTest : public AccessoryRootTest {
 protected:
  explicit PhotoTest(bool withIconEditor = true) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("libdecor") || name == "libJVPhoto.so" ||
          (withIconEditor && name == "libJVIcnEdt.so")) {
        // Links have to be in place before the loads below, which ask for a library by its .dll
        // name and get the lib*.so file.
        fs::create_symlink(entry.path(), install() / name);
      }
    }
    photoLibrary_ = ResourceLibrary::load("JVPhoto.dll");
    EXPECT_TRUE(photoLibrary_.isLoaded()) << photoLibrary_.error();
    desk_.show();
  }
  ~PhotoTest() override {
    // The window keeps a plain pointer to its photo, so it is deleted first. Window() is null once
    // it has closed.
    if (photo_ && photo_->Window()) delete photo_->Window();
  }

  static std::string KidFolder(const std::string& child) {
    const std::string folder = GetKidIniPath(child, false);
    std::filesystem::create_directories(folder);
    return folder;
  }

  CPhoto& LoadPhoto(const std::string& child, const char* theme = "decor11", int scale = 1,
                    int mode = 1) {
    KidFolder(child);
    // A name without "decor" loads no theme here and is passed on as it is, which lets a test name
    // a library that has no desk record.
    if (std::string(theme).starts_with("decor")) {
      themeLibrary_ = ResourceLibrary::load(std::string(theme) + ".dll");
      EXPECT_TRUE(themeLibrary_.isLoaded()) << themeLibrary_.error();
    }
    DA_DESKINFO info;
    info.deskNumber = 1;
    info.pictureBase = 11000;
    info.scale = scale;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    photo_ = std::make_unique<CPhoto>(&desk_);
    // The position is scaled here, (348, 136) at scale 2. Mode 2 also needs a program to run, so
    // it gets one.
    EXPECT_TRUE(photo_->Load(&desk_, &info, QString::fromStdString(child), 20, 3,
                             QPoint(174, 68) * scale, mode, mode == 2 ? "/usr/bin/true" : "", theme,
                             photoLibrary_.module()));
    return *photo_;
  }

  // Members are destroyed in reverse order, so the photo goes before the libraries and the desk
  // window it was loaded with.
  RecordingDeskWindow desk_;
  ResourceLibrary photoLibrary_;
  ResourceLibrary themeLibrary_;
  std::unique_ptr<CPhoto> photo_;
};

}  // namespace jv::test
