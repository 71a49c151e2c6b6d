// What the accessory base's tests share: a data root whose install path holds loose theme
// pictures (drawn here on the desk's palette indices), and a base-class accessory.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>

#include "CAccessory.h"
#include "DeskPalette.h"
#include "PcxWriter.h"
#include "PictureFormats.h"
#include "RegistryStore.h"
#include "TestRoot.h"

namespace jv::test {

// Picture indices: the transparent colour and an opaque one.
constexpr int kClear = 10;
constexpr int kSolid = 249;

// An indexed picture on the desk palette, every row from `rows` ('.' clear, '#' solid).
inline QImage IndexedPicture(const std::vector<std::string>& rows) {
  QImage picture(int(rows.front().size()), int(rows.size()), QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const PaletteEntry& e : artgen::deskPalette()) table.append(toRgb(e));
  picture.setColorTable(table);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixel(x, y, rows[size_t(y)][size_t(x)] == '#' ? kSolid : kClear);
    }
  }
  return picture;
}

// A loose picture of desk `desk`, id `id`, in the install folder; it overrides any library's.
inline void WriteDeskPicture(const std::filesystem::path& install, int desk, unsigned id,
                             const QImage& picture) {
  const auto file = install / "Res/Desks" / ("Desk" + std::to_string(desk)) /
                    ("gr" + std::to_string(id) + ".pcx");
  std::filesystem::create_directories(file.parent_path());
  const std::vector<uint8_t> bytes = artgen::encodePcx(picture);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class AccessoryRootTest : public ::testing::Test {
 protected:
  AccessoryRootTest() {
    std::filesystem::create_directories(install());
    EXPECT_EQ(
        RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                               "Install Path", install().string() + "/"),
        REG_OK);
  }

  std::filesystem::path install() const { return root_.root() / "JVC"; }

  void WriteDeskPicture(int desk, unsigned id, const QImage& picture) const {
    test::WriteDeskPicture(install(), desk, id, picture);
  }

  TestRoot root_;
};

// The base class as an accessory library makes it.
class BaseAccessory : public CAccessory {
 public:
  BaseAccessory(QWidget* deskWindow, int id) : CAccessory(deskWindow, id) {}
};

}  // namespace jv::test
