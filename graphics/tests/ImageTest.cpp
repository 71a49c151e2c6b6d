// CImage: where pictures come from, masks, copies, and theme and accessory pictures.
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "CImage.h"
#include "GraphicsSettings.h"
#include "GraphicsTest.h"
#include "KilledWriter.h"
#include "PictureError.h"
#include "Resources.h"

namespace jvtest {
namespace {

class ImageTest : public GraphicsTest {
 protected:
  // Copies a test picture resource to a file under the data root.
  void copyResource(const QString& module, const QString& id, const QString& relative) {
    QFile resource(jv::Resources::path(module, QStringLiteral("PCX"), id));
    // A failure here ends only the helper, and the test goes on without the file.
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    writeFile(rootPath(relative), resource.readAll());
  }
  // The empty section puts the value directly in the product key.
  void setInstallPath(const QString& path) { setSetting("", "Install Path", path.toStdString()); }
};

// Saving turns a resource picture into a file picture: the source changes from the id to the path
// and the resource flag goes off. A failed load leaves the source empty, so a source isn't kept
// for a picture that isn't there.
TEST_F(ImageTest, ResourcePictureRemembersItsIdUntilSaved) {
  CImage picture(1300u, jv::ResourceModule());
  ASSERT_TRUE(picture.IsLoaded());
  EXPECT_EQ(picture.GetSize(), QSize(12, 12));
  EXPECT_TRUE(picture.IsFromResource());
  EXPECT_EQ(picture.GetSource(), QStringLiteral("1300"));

  const QString path = rootPath(QStringLiteral("saved.bmp"));
  picture.SaveFile(path);
  EXPECT_FALSE(picture.IsFromResource());
  EXPECT_EQ(picture.GetSource(), path);
  EXPECT_TRUE(QFile::exists(path));

  CImage none(0u, jv::ResourceModule());
  EXPECT_FALSE(none.IsLoaded());
  CImage missing(4321u, jv::ResourceModule());
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_TRUE(missing.GetSource().isEmpty());
}

TEST_F(ImageTest, LibraryIsTheResourceModuleOnlyForTheLoad) {
  CImage fromTheme(12000u, QStringLiteral("THEMETEST"));
  // The theme picture loads while another module is current, and that module is current again
  // right after, also when the load fails as below.
  EXPECT_TRUE(fromTheme.IsLoaded());
  EXPECT_EQ(jv::CurrentResourceModule(), kTestModule);
  CImage failed(4321u, QStringLiteral("THEMETEST"));
  EXPECT_FALSE(failed.IsLoaded());
  EXPECT_EQ(jv::CurrentResourceModule(), kTestModule);
  // The same id fails without the theme's name, which shows that the first load really came from
  // the theme.
  CImage notThere(12000u, jv::ResourceModule());  // not in the current module
  EXPECT_FALSE(notThere.IsLoaded());
}

TEST_F(ImageTest, FilePicturesKeepPathAndLibraryAndFailuresLeaveThemEmpty) {
  copyResource(kTestModule, QStringLiteral("1400"), QStringLiteral("scene.pcx"));
  const QString path = rootPath(QStringLiteral("scene.pcx"));
  CImage picture;
  // The library name is kept beside the path even though the pixels come from the file.
  picture.Create(path, CDDB::kFormatPcx, QStringLiteral("SOMELIB"));
  ASSERT_TRUE(picture.IsLoaded());
  EXPECT_EQ(picture.GetSize(), QSize(96, 64));
  EXPECT_EQ(picture.GetSource(), path);
  EXPECT_EQ(picture.GetLibrary(), QStringLiteral("SOMELIB"));
  EXPECT_FALSE(picture.IsFromResource());

  // Reusing the loaded object shows that a refused file clears the picture and its source instead
  // of leaving the old ones standing.
  picture.Create(path, jv::ResourceModule());  // read as a BMP: refused
  EXPECT_FALSE(picture.IsLoaded());
  EXPECT_TRUE(picture.GetSource().isEmpty());
  picture.Create(path, 7u, jv::ResourceModule());  // an unknown format
  EXPECT_FALSE(picture.IsLoaded());
}

TEST_F(ImageTest, MaskThenUnmaskGivesBackIndex10) {
  CImage picture(1300u, jv::ResourceModule());
  // A deep copy, because masking rewrites the picture's pixels and the original indices are needed
  // to the end.
  const QImage original = picture.Bitmap().copy();
  ASSERT_EQ(original.pixelIndex(0, 0), 10);
  ASSERT_EQ(original.pixelIndex(6, 6), 10);  // the hole
  picture.Mask();
  ASSERT_TRUE(picture.GetMask());
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool transparent = original.pixelIndex(x, y) == 10;
      EXPECT_EQ(picture.HitMask(QPoint(x, y)), transparent) << x << "," << y;
      // Masking moves transparent pixels to index 0 and leaves the others alone. The mask then
      // holds the only record of where index 10 was, and UnMask needs it to write the 10s back.
      EXPECT_EQ(picture.Bitmap().pixelIndex(x, y), transparent ? 0 : original.pixelIndex(x, y));
    }
  }
  // x = 12 is the first column outside the 12-pixel picture and counts as not transparent.
  EXPECT_FALSE(picture.HitMask(QPoint(12, 0)));
  picture.UnMask();
  EXPECT_FALSE(picture.GetMask());
  EXPECT_EQ(imageRows(picture.Bitmap()), imageRows(original));
  picture.UnMask();  // nothing to do
  EXPECT_EQ(imageRows(picture.Bitmap()), imageRows(original));
}

TEST_F(ImageTest, PrintMaskMakesTheSameMaskAsMask) {
  // Both ways of naming the colour are covered: the default one and an explicit RGB value that the
  // ring is drawn in.
  for (jv::ColorRef transparent : {CImage::kDefaultTransparent, jv::RGB(255, 51, 51)}) {
    CImage masked(1300u, jv::ResourceModule());
    CImage printed(1300u, jv::ResourceModule());
    masked.Mask(transparent);
    printed.PrintMask(transparent);
    ASSERT_TRUE(printed.GetMask()) << std::hex << transparent;
    EXPECT_TRUE(printed.GetMask()->Bitmap() == masked.GetMask()->Bitmap());
    // Equal masks aren't enough; both calls must also have changed the picture's own pixels alike.
    EXPECT_EQ(imageRows(printed.Bitmap()), imageRows(masked.Bitmap()));
  }
  CImage byDefault(1300u, jv::ResourceModule());
  byDefault.PrintMask();
  EXPECT_TRUE(byDefault.HitMask(QPoint(0, 0)));
}

TEST_F(ImageTest, SizeIsThePicturesOwnSize) {
  CImage picture;
  // The pointer is taken while the picture is empty and must stay valid and current through
  // loading and Reset.
  const QSize* size = picture.Size();
  EXPECT_TRUE(size->isEmpty());
  picture.Create(1400u, jv::ResourceModule());
  EXPECT_EQ(picture.Size(), size);  // the same size object, kept up to date
  EXPECT_EQ(*size, QSize(96, 64));
  picture.Reset();
  // A reset size is the invalid QSize(), which is -1 × -1 and not 0 × 0, so code should ask
  // isEmpty and not compare with zero.
  EXPECT_EQ(*size, QSize());
}

TEST_F(ImageTest, MaskOfAnRgbColour) {
  CImage picture(1300u, jv::ResourceModule());
  const QPoint onRing(0, 6);  // the ring's left edge, drawn in (255, 51, 51)
  ASSERT_NE(picture.Bitmap().pixelIndex(onRing), 10);
  picture.Mask(jv::RGB(255, 51, 51));
  EXPECT_TRUE(picture.HitMask(onRing));
  EXPECT_FALSE(picture.HitMask(QPoint(0, 0)));
  EXPECT_EQ(picture.Bitmap().pixelIndex(onRing), 0);
  // With another colour chosen as transparent, index 10 is an ordinary opaque index and keeps its
  // value.
  EXPECT_EQ(picture.Bitmap().pixelIndex(0, 0), 10);
}

TEST_F(ImageTest, SavingAMaskedPictureWritesIndex10AndKeepsTheMask) {
  CImage picture(1300u, jv::ResourceModule());
  const QImage original = picture.Bitmap().copy();
  picture.Mask();
  const QString path = rootPath(QStringLiteral("ring.bmp"));
  // The file must hold index 10 where the picture in memory holds 0, or the transparent parts
  // would be lost on the next load.
  picture.SaveFile(path);
  EXPECT_TRUE(picture.GetMask());
  CImage back(path, jv::ResourceModule());
  EXPECT_EQ(imageRows(back.Bitmap()), imageRows(original));

  CImage unwritable(1300u, jv::ResourceModule());
  unwritable.Mask();
  // A failed save throws and leaves the picture without its mask, so a caller that goes on using
  // it has to call Mask again.
  EXPECT_THROW(unwritable.SaveFile(rootPath(QStringLiteral("no/such/folder/x.bmp"))),
               jv::PictureError);
  EXPECT_FALSE(unwritable.GetMask());  // left unmasked
}

// A child's picture saved while the computer goes off: the picture reads afterwards, old or
// new, never cut.
TEST_F(ImageTest, ASaveKilledAtRandomLeavesTheOldPictureOrTheNew) {
  // The two pictures differ in size, 12 × 12 and 640 × 480, so the size read back tells which save
  // survived.
  CImage small(1300u, jv::ResourceModule());
  QImage large(640, 480, QImage::Format_Indexed8);
  large.setColorTable(small.Bitmap().colorTable());
  for (int y = 0; y < large.height(); ++y) {
    // The pattern uses all indices from 0 to 255, so the picture borrows a colour table from a
    // loaded one.
    for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, uint((x ^ y) & 0xFF));
  }
  CImage big(large);
  const QString path = rootPath(QStringLiteral("KidIcon.bmp"));
  jv::test::KillWriterAtRandom(
      [&](bool next) {
        try {
          (next ? big : small).SaveFile(path);
          return true;
        } catch (const jv::PictureError&) {
          return false;
        }
      },
      [&](int run) {
        CImage back(path, jv::ResourceModule());
        ASSERT_TRUE(back.IsLoaded()) << run;
        const QSize size = back.GetSize();
        EXPECT_TRUE(size == small.GetSize() || size == big.GetSize()) << run;
        EXPECT_TRUE(
            QDir(rootPath(QString())).entryList({QStringLiteral("*.tmp*")}, QDir::Files).isEmpty())
            << run;
      });
}

TEST_F(ImageTest, CopiesAndCuts) {
  CImage picture(1300u, jv::ResourceModule());
  picture.Mask();
  picture.SetIconIndex(3);

  // Without a rectangle the copy takes over everything: source, resource flag, icon index, mask
  // and pixels.
  CImage whole(&picture, nullptr);
  ASSERT_TRUE(whole.IsLoaded());
  EXPECT_EQ(whole.GetSource(), QStringLiteral("1300"));
  EXPECT_TRUE(whole.IsFromResource());
  EXPECT_EQ(whole.GetIconIndex(), 3);
  ASSERT_TRUE(whole.GetMask());
  EXPECT_EQ(imageRows(whole.Bitmap()), imageRows(picture.Bitmap()));

  const QRect part(4, 0, 4, 3);
  // A part is a new picture: its source is "*", it no longer counts as a resource, and its icon
  // index falls back to 0. The mask is cut along with the pixels, so column x of the part is
  // column x + 4 of the original.
  CImage cut(&picture, &part);
  ASSERT_TRUE(cut.IsLoaded());
  EXPECT_EQ(cut.GetSize(), QSize(4, 3));
  EXPECT_EQ(cut.GetSource(), QStringLiteral("*"));
  EXPECT_FALSE(cut.IsFromResource());
  EXPECT_EQ(cut.GetIconIndex(), 0);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(cut.HitMask(QPoint(x, 0)), picture.HitMask(QPoint(x + 4, 0)));
    EXPECT_EQ(cut.Bitmap().pixelIndex(x, 2), picture.Bitmap().pixelIndex(x + 4, 2));
  }

  const QRect nothing(2, 2, 0, 0);
  EXPECT_FALSE(CImage(&picture, &nothing).IsLoaded());
  // The cast picks the constructor that copies a picture, as a bare nullptr doesn't name a type.
  EXPECT_FALSE(CImage(static_cast<const CImage*>(nullptr), nullptr).IsLoaded());

  CImage fromBitmap(picture.Bitmap());
  EXPECT_EQ(fromBitmap.GetSource(), QStringLiteral("*"));
  // The source is still masked here, so the copied rows hold 0 where it was transparent.
  EXPECT_EQ(imageRows(fromBitmap.Bitmap()), imageRows(picture.Bitmap()));
}

TEST_F(ImageTest, IconOnABackground) {
  QPixmap drawn(32, 32);
  drawn.fill(Qt::transparent);
  {
    QPainter painter(&drawn);
    painter.fillRect(8, 8, 16, 16, QColor(255, 0, 0));
  }
  CImage picture;
  // The background is named by palette index, so the icon's transparent pixels become exactly
  // index 10 and can be masked later.
  picture.Create(QIcon(drawn), jv::PALETTEINDEX(CImage::kTransparentIndex));
  ASSERT_TRUE(picture.IsLoaded());
  EXPECT_EQ(picture.GetSize(), QSize(32, 32));
  EXPECT_EQ(picture.GetSource(), QStringLiteral("*"));
  EXPECT_EQ(picture.Bitmap().pixelIndex(0, 0), 10);
  EXPECT_EQ(picture.Bitmap().pixelIndex(16, 16), 249);  // the static red
}

class ThemePictureTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    // The base class must run first, because it exports the data root that the setting is stored
    // under.
    setInstallPath(rootPath(QStringLiteral("JVC")));
  }
  std::unique_ptr<CImage> themePicture(unsigned base, int offset) {
    auto picture = std::make_unique<CImage>();
    // The numbers 2 and 4 choose the folders Desk2 and Acc4, and the picture's id is base plus
    // offset.
    picture->Create(2, base, 4, offset, QStringLiteral("THEMETEST"), QStringLiteral("ACCTEST"));
    return picture;
  }
};

TEST_F(ThemePictureTest, DeskFileOverridesTheThemeLibrary) {
  // Loaded before the file exists, this shows the library's picture; the same call after the copy
  // must give the file's size instead.
  EXPECT_EQ(themePicture(12000, 0)->GetSize(), QSize(12, 12));  // the theme's ring
  copyResource(kTestModule, QStringLiteral("1400"),
               QStringLiteral("JVC/Res/Desks/Desk2/gr12000.pcx"));
  const auto overridden = themePicture(12000, 0);
  EXPECT_EQ(overridden->GetSize(), QSize(96, 64));
  EXPECT_EQ(overridden->GetSource(), rootPath(QStringLiteral("JVC/Res/Desks/Desk2/gr12000.pcx")));
  // 11990 + 10 is 12000 again, so the file is found by the sum and not by the base.
  EXPECT_EQ(themePicture(11990, 10)->GetSize(), QSize(96, 64));  // base + offset
}

TEST_F(ThemePictureTest, AccessoryFallbackOnlyForOffsetsOtherThanZero) {
  EXPECT_FALSE(themePicture(12031, 0)->IsLoaded());  // the accessory holds 12031, unasked
  const auto fromAccessory = themePicture(12000, 31);
  EXPECT_EQ(fromAccessory->GetSize(), QSize(40, 28));
  EXPECT_EQ(fromAccessory->GetSource(), QStringLiteral("12031"));

  copyResource(kTestModule, QStringLiteral("1300"),
               QStringLiteral("JVC/Res/Accessories/Acc4/gr12031.pcx"));
  // As with the desk, a file for the accessory goes before its library: the size changes from 40 ×
  // 28 to the copied ring's 12 × 12.
  EXPECT_EQ(themePicture(12000, 31)->GetSize(), QSize(12, 12));
  // Id 12032 is in none of the places searched, so the picture stays empty.
  EXPECT_FALSE(themePicture(12000, 32)->IsLoaded());
}

TEST_F(ThemePictureTest, WithoutAReadableInstallPathOnlyLibrariesCount) {
  copyResource(kTestModule, QStringLiteral("1400"),
               QStringLiteral("JVC/Res/Desks/Desk2/gr12000.pcx"));
  // The desk file is in place, so 96 × 64 would show that a path was used after all. The three
  // values are a relative path, an empty one and one that is too long.
  for (const std::string& path : {std::string("JVC/"), std::string(""), std::string(300, 'x')}) {
    setInstallPath(QString::fromStdString(path));
    EXPECT_EQ(themePicture(12000, 0)->GetSize(), QSize(12, 12)) << path;
  }
}

TEST_F(ImageTest, InstallPathIsAbsoluteAndEndsInASlash) {
  // This has to come before the first setInstallPath, and it needs the plain fixture, since
  // ThemePictureTest sets a path in its SetUp.
  EXPECT_EQ(jv::InstallPath(), QString());  // missing
  setInstallPath(QStringLiteral("/opt/joyvale/JVC"));
  EXPECT_EQ(jv::InstallPath(), QStringLiteral("/opt/joyvale/JVC/"));
  setInstallPath(QStringLiteral("/opt/joyvale/JVC/"));
  EXPECT_EQ(jv::InstallPath(), QStringLiteral("/opt/joyvale/JVC/"));
  setInstallPath(QStringLiteral("joyvale/JVC"));
  EXPECT_EQ(jv::InstallPath(), QString());
  setInstallPath(QStringLiteral("/") + QString(260, QLatin1Char('a')));  // 262 bytes with NUL
  EXPECT_EQ(jv::InstallPath(), QString());
}

}  // namespace
}  // namespace jvtest
