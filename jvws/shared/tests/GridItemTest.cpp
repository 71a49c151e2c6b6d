// Grid items: their sizes, the shared caption font, and the pictures their archive records
// bring back (a desk resource, a BMP file, or the icon editor's picture for a lost file).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <filesystem>

#include "CArchive.h"
#include "CImage.h"
#include "CMailIconForGrid.h"
#include "InstallFolder.h"
#include "RasterDC.h"
#include "TestRoot.h"

namespace {

const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

// A 32 × 32 picture of one colour (palette index `index` of a grey ramp).
QImage square(int index) {
  QImage bitmap(32, 32, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
  bitmap.setColorTable(table);
  bitmap.fill(uint(index));
  return bitmap;
}

TEST(GridItemSizeTest, SizesOfTheBaseAndOfMail) {
  CJoyvaleObject plain(new CImage(square(7)), 2, &kDeskFont, true);
  EXPECT_EQ(plain.GetImageSize(2), QSize(64, 64));
  EXPECT_EQ(plain.GetPictureSize(3), QSize(96, 96));
  EXPECT_EQ(plain.GetPaintSize(1), QSize(32, 32));
  EXPECT_EQ(plain.GetPictureOffset(2), QPoint(0, 0));
  EXPECT_EQ(plain.GetCaption(), QString());
  PictureRecord record{42, nullptr, 9};
  plain.GetPictureRecord(&record);
  EXPECT_EQ(record.kind, 42);
  EXPECT_EQ(record.picture, plain.GetPicture());
  EXPECT_EQ(record.mask, 0);

  CMailIconForGrid mail(new CImage(square(7)), 2, &kDeskFont, true);
  EXPECT_EQ(mail.GetImageSize(2), QSize(64, 64));  // the picture's own size
  EXPECT_EQ(mail.GetPictureSize(2), QSize(96, 96));
  EXPECT_EQ(mail.GetPaintSize(3), QSize(144, 144));
  EXPECT_EQ(mail.GetPictureOffset(2), QPoint(24, 24));

  // The picture is fitted into the paint size at the given place.
  QImage target(200, 200, QImage::Format_RGB32);
  target.fill(Qt::white);
  jv::RasterDC dc(&target);
  plain.DrawScaled(&dc, 10, 20, 2);
  EXPECT_EQ(target.pixel(10, 20), qRgb(7, 7, 7));
  EXPECT_EQ(target.pixel(73, 83), qRgb(7, 7, 7));
  EXPECT_EQ(target.pixel(74, 84), qRgb(255, 255, 255));
}

TEST(GridItemSizeTest, CaptionFontFollowsTheScaleOnly) {
  LOGFONTA larger = kDeskFont;
  larger.lfHeight = -30;
  const struct {
    int scale;
    const LOGFONTA* font;
    int pixelSize;  // of the shared caption font afterwards
  } steps[] = {
      {1, &kDeskFont, 12}, {3, &kDeskFont, 23},  // -36 - MulDiv(-36, 35, 100) = -36 + 13
      {3, &larger, 23},                          // same scale: not made again
      {2, &kDeskFont, 16},                       // -24 + 8
      {1, &larger, 30},
  };
  for (const auto& step : steps) {
    QSize cell(100, 80);
    const int height = AddCaptionToCellSize(&cell, step.scale, step.font);
    EXPECT_EQ(GetCaptionFont().pixelSize(), step.pixelSize) << step.scale;
    EXPECT_EQ(cell.width(), 150);
    const int line = QFontMetrics(GetCaptionFont()).height();
    EXPECT_EQ(height, 80 + 2 * line);
    EXPECT_EQ(cell.height(), height);
  }
  // The caller's description keeps its height.
  EXPECT_EQ(kDeskFont.lfHeight, -12);
}

class GridRecordTest : public ::testing::Test {
 protected:
  // The picture an item gets from a record of the flag and the source.
  static std::unique_ptr<CJoyvaleObject> load(uint16_t fromResource, const std::string& source) {
    CArchive store;
    store.WriteWord(fromResource);
    store.WriteString(source);
    CArchive archive(store.Buffer());
    auto item = std::make_unique<CJoyvaleObject>();
    item->Serialize(archive);
    EXPECT_EQ(archive.Remaining(), 0u);
    return item;
  }
  // Installs this test's icon-editor library into the data root.
  void installIconEditor() {
    MakeInstallFolder(root_.root());
    std::filesystem::create_symlink(JV_TEST_BIN_DIR "/icon-editor/libJVIcnEdt.so",
                                    root_.root() / "JVC" / "libJVIcnEdt.so");
  }

  jv::test::TestRoot root_;
};

TEST_F(GridRecordTest, PicturesFromRecords) {
  const std::string bmp = (root_.base() / "picture.bmp").string();
  CImage(square(200)).SaveFile(QString::fromStdString(bmp));
  installIconEditor();

  auto resource = load(1, "1810");
  ASSERT_TRUE(resource->GetPicture()->IsLoaded());
  EXPECT_TRUE(resource->GetPicture()->IsFromResource());
  EXPECT_EQ(resource->GetPicture()->GetSource(), "1810");
  EXPECT_EQ(resource->GetPicture()->GetSize(), QSize(32, 32));

  auto file = load(0, bmp);
  ASSERT_TRUE(file->GetPicture()->IsLoaded());
  EXPECT_EQ(file->GetPicture()->GetSource(), QString::fromStdString(bmp));
  EXPECT_EQ(file->GetPicture()->Bitmap().pixel(5, 5), qRgb(200, 200, 200));

  auto lost = load(0, (root_.base() / "gone.bmp").string());
  ASSERT_TRUE(lost->GetPicture()->IsLoaded());
  EXPECT_EQ(lost->GetPicture()->GetSource(), "1700");
  EXPECT_NE(lost->GetPicture()->Bitmap(), resource->GetPicture()->Bitmap());

  // Storing writes the picture's flag and source back.
  for (CJoyvaleObject* item : {resource.get(), file.get()}) {
    CArchive store;
    item->Serialize(store);
    CArchive again(store.Buffer());
    EXPECT_EQ(again.ReadWord(), item->GetPicture()->IsFromResource() ? 1 : 0);
    EXPECT_EQ(again.ReadString(), item->GetPicture()->GetSource().toStdString());
  }
}

TEST_F(GridRecordTest, WithoutTheIconEditorALostPictureStaysEmpty) {
  auto lost = load(0, (root_.base() / "gone.bmp").string());
  ASSERT_NE(lost->GetPicture(), nullptr);
  EXPECT_FALSE(lost->GetPicture()->IsLoaded());
}

}  // namespace
