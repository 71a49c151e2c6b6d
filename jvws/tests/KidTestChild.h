// A child of a test's data root for the screens before the desk: saved with a password and a
// picture of its own (KidIcon.bmp, in bright stripes), and read back as the desk reads it.
#pragma once

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "CImage.h"
#include "CKid.h"
#include "IniSettings.h"
#include "StoredPassword.h"
#include "TestRoot.h"

namespace jv::test {

// 54 × 60 stripes of four colours of the picture's own table.
inline QImage KidPicture() {
  QImage picture(54, 60, QImage::Format_Indexed8);
  picture.setColorTable(
      {qRgb(0, 0, 0), qRgb(230, 40, 40), qRgb(40, 160, 60), qRgb(40, 80, 220), qRgb(250, 200, 30)});
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.scanLine(y)[x] = uchar(1 + (y / 15) % 4);
  }
  return picture;
}

// Makes the child's folder, kid.ini and picture in the current data root, and returns the
// child as read back.
inline std::unique_ptr<CKid> MakeTestChild(const std::string& firstName, const char* password) {
  CKid kid(nullptr);
  kid.m_firstName = firstName;
  kid.m_password = MakeStoredPassword(password);
  kid.m_passwordEnabled = 1;
  if (!kid.Save()) return nullptr;
  CImage(KidPicture()).SaveFile(QString::fromStdString(kid.m_folderPath + "/KidIcon.bmp"));
  auto back = std::make_unique<CKid>(kid.m_folderName.c_str());
  back->Load();
  return back;
}

// The child's Password as kid.ini holds it.
inline std::string StoredPasswordOf(const CKid& kid) {
  std::string value;
  ReadIniString("Joyvale", "Password", &value, "", kid.m_folderPath + "/kid.ini");
  return value;
}

}  // namespace jv::test
