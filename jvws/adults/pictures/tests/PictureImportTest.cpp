// The picture import with the real ImageMagick: pictures become 8-bit BMP files in the
// private folder, which go with the importer; the adult's own BMP and PCX files are read in
// place; hostile files are refused, leave nothing behind and start no outside program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "BmpFile.h"
#include "CImportPictDlg.h"
#include "EditorTestSupport.h"
#include "ImageConversion.h"
#include "PictureFiles.h"
#include "PrivateTempFolder.h"
#include "TestRoot.h"
#include "WhenShown.h"

using namespace jv::pictures;
namespace fs = std::filesystem;

namespace {

class PictureImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Outside programs the picture library could start for a disguised file: each leaves a
    // mark when run.
    fs::create_directories(bin_);
    for (const char* program : {"gs", "gsx", "rsvg-convert", "inkscape", "convert", "magick",
                                "ffmpeg", "curl", "wget", "sh-delegate", "potrace", "dot"}) {
      const fs::path file = bin_ / program;
      // The temporary stream closes at the end of this statement, so the script is complete before
      // it is made executable. Without the execute permission a PATH search would pass over it and
      // the mark could never appear.
      std::ofstream(file) << "#!/bin/sh\ntouch '" << mark_.string() << "'\n";
      fs::permissions(file, fs::perms::owner_all);
    }
    root_.set("PATH", bin_.string() + ":" + std::getenv("PATH"));
  }

  fs::path File(const std::string& name) const { return root_.base() / name; }
  // A folder that was never made gives an empty list, just like one that was emptied, so callers
  // can test for leftovers without knowing whether a conversion got as far as creating it.
  std::vector<fs::path> TempFiles() const {
    std::vector<fs::path> files;
    if (fs::exists(root_.root() / "tmp")) {
      for (const auto& entry : fs::directory_iterator(root_.root() / "tmp")) {
        files.push_back(entry.path());
      }
    }
    return files;
  }

  jv::test::TestRoot root_;
  // Both paths are initialised from root_, so they must stay declared after it.
  fs::path bin_ = root_.base() / "bin";
  fs::path mark_ = root_.base() / "outside-program-ran";
};

// The message a refused import shows, read and closed as the adult would.
QString RefusalShownBy(const std::function<void()>& run) {
  QString shown;
  // The watcher has to be set before run(), which blocks inside the message box until accept()
  // closes it. Title and text are joined with " / " so that one comparison covers both; the result
  // stays empty if no box appeared.
  jv::test::WhenShown<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.windowTitle() + " / " + box.text().trimmed();
    box.accept();
  });
  run();
  return shown;
}

TEST_F(PictureImportTest, PicturesBecomeEightBitBitmapsInThePrivateFolder) {
  const QImage photo = jv::test::PhotoLikePicture(QSize(160, 120));
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"photo.png", jv::test::Encode(photo, "PNG")},
      {"photo.jpg", jv::test::Encode(photo, "JPEG", 90)},
      {"photo.gif", jv::test::Gif(photo)},
      // A file is read as what it is, whatever its name says.
      {"photo-png.jpg", jv::test::Encode(photo, "PNG")},
  };
  for (const Case& c : cases) {
    const fs::path source = File(c.name);
    jv::test::WriteBytes(source, c.bytes);
    const QString converted = ConvertImageToBitmap(QString::fromStdString(source.string()));
    ASSERT_FALSE(converted.isEmpty()) << c.name;
    EXPECT_EQ(fs::path(converted.toStdString()).parent_path(), root_.root() / "tmp") << c.name;
    EXPECT_TRUE(converted.section('/', -1).contains(QRegularExpression("^BMP\\d{5}\\.bmp$")));
    const QByteArray bmp = [&] {
      QFile file(converted);
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }();
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so this also keeps the
    // reads at offsets 28 and 46 below inside the data.
    ASSERT_GT(bmp.size(), 54) << c.name;
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bmp.constData() + 28), 8) << c.name;  // bits a pixel
    // The number of palette entries used, at 14 + 32. Zero is legal in a BMP and stands for the
    // full 256, so it passes too.
    const uint32_t colours = qFromLittleEndian<uint32_t>(bmp.constData() + 46);
    EXPECT_LE(colours, 256u) << c.name;
    CImage read(converted, jv::ResourceModule());
    ASSERT_TRUE(read.IsLoaded()) << c.name;
    EXPECT_EQ(read.GetSize(), QSize(160, 120)) << c.name;
    // The sun is still yellow after the reduction.
    const QColor sun(read.Bitmap().pixel(120, 24));
    // For 160 × 120 the sun's centre is (160 * 3 / 4, 120 / 5) = (120, 24), painted as (255, 220,
    // 60). The limits leave room for JPEG loss and palette rounding, yet the blue sky around it
    // would fail them.
    EXPECT_GT(sun.red(), 200) << c.name;
    EXPECT_LT(sun.blue(), 140) << c.name;
    // The converter was called directly, with no importer to take the file away, so the test
    // removes it itself.
    QFile::remove(converted);
  }
  struct stat info;
  ASSERT_EQ(::stat((root_.root() / "tmp").c_str(), &info), 0);
  // The mask drops the file type bits; what remains must be access for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(mark_));
}

// A picture of few colours, grey or coloured, comes through the library and the reduction
// pixel for pixel.
TEST_F(PictureImportTest, PicturesOfFewColoursKeepEveryPixel) {
  // 67 greys from 0 to 198, and three flat colours below, fit easily in 256 palette entries, so
  // the reduction has no reason to change a pixel. Neither 67 nor 45 is a multiple of four, which
  // brings row padding into the test.
  QImage grey(67, 31, QImage::Format_Grayscale8);
  QImage flags(45, 20, QImage::Format_RGB32);
  for (int y = 0; y < 31; ++y) {
    for (int x = 0; x < 67; ++x) grey.setPixel(x, y, qRgb(x * 3, x * 3, x * 3));
  }
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 45; ++x)
      flags.setPixel(x, y,
                     x < 15   ? qRgb(0, 85, 164)
                     : x < 30 ? qRgb(255, 255, 255)
                              : qRgb(239, 65, 53));
  }
  struct Case {
    const char* name;
    QImage picture;
  };
  const Case cases[] = {{"grey.png", grey}, {"flag.png", flags}};
  for (const Case& c : cases) {
    const fs::path source = File(c.name);
    jv::test::WriteBytes(source, jv::test::Encode(c.picture, "PNG"));
    const QString converted = ConvertImageToBitmap(QString::fromStdString(source.string()));
    ASSERT_FALSE(converted.isEmpty()) << c.name;
    QFile file(converted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<uint8_t> bits;
    const jv::BitmapInfo info = jv::parseBmp(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())}, {}, &bits);
    ASSERT_EQ(QSize(info.width, info.height), c.picture.size()) << c.name;
    // BMP rows are padded to four bytes: 67 pixels take 68 bytes, 45 take 48.
    const size_t stride = jv::dibStride(info.width, 8);
    for (int y = 0; y < info.height; ++y) {
      for (int x = 0; x < info.width; ++x) {
        // The rows are stored bottom up, so in the 31-row picture y = 0 is read from stored row
        // 30. The byte found there is an index into the palette.
        const jv::RgbQuad& shown =
            info.colors[bits[size_t(info.height - 1 - y) * stride + size_t(x)]];
        ASSERT_EQ(jv::toRgb(shown), c.picture.pixel(x, y) | 0xFF000000u)
            << c.name << " at " << x << "," << y;
      }
    }
    QFile::remove(converted);
  }
}

TEST_F(PictureImportTest, TheConvertedFileGoesWithTheImporter) {
  const fs::path source = File("photo.png");
  jv::test::WriteBytes(source, jv::test::Encode(jv::test::PhotoLikePicture({200, 150}), "PNG"));
  QString converted;
  {
    CImportPictDlg importer(QString::fromStdString(source.string()), QSize(48, 48), nullptr);
    ASSERT_TRUE(importer.HasPicture());
    converted = importer.ConvertedPath();
    EXPECT_TRUE(QFile::exists(converted));
    EXPECT_EQ(importer.Picture()->GetSize(), QSize(200, 150));
  }
  // The path was copied out before the block ended, so this looks at the disk after the importer's
  // destructor has run.
  EXPECT_FALSE(QFile::exists(converted));
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_TRUE(fs::exists(source));
}

TEST_F(PictureImportTest, OwnBitmapsAreReadInPlaceAndKept) {
  const QImage photo = jv::test::PhotoLikePicture(QSize(64, 64));
  const fs::path bmp = File("mine.BMP");
  CImage(photo.convertToFormat(QImage::Format_Indexed8))
      .SaveFile(QString::fromStdString(bmp.string()));
  const fs::path pcx = File("mine.pcx");
  jv::test::WriteBytes(pcx, jv::test::Pcx(photo));
  for (const fs::path& own : {bmp, pcx}) {
    const QString path = QString::fromStdString(own.string());
    // Getting the same path back means that no copy was made.
    EXPECT_EQ(ConvertImageToBitmap(path), path);
    {
      CImportPictDlg importer(path, QSize(48, 48), nullptr);
      EXPECT_TRUE(importer.HasPicture()) << own;
      EXPECT_EQ(importer.ConvertedPath(), path);
    }
    // Here ConvertedPath() is the adult's own file, so an importer that removed whatever that path
    // names would delete it. The check therefore comes after the importer is gone.
    EXPECT_TRUE(fs::exists(own)) << own;
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(PictureImportTest, HostileFilesAreRefusedAndLeaveNothing) {
  // Half of a real JPEG: the header is intact and gives a size, but the image data breaks off.
  QByteArray truncated = jv::test::Encode(jv::test::PhotoLikePicture({300, 200}), "JPEG", 90);
  truncated.truncate(truncated.size() / 2);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Apart from the first, the text cases are SVG, drawing commands, an image script and PostScript
  // under a .jpg name, so the content and not the name must decide. The huge PNG has correct
  // checksums but claims 100000 × 100000 pixels.
  const Case cases[] = {
      {"text.png", "Ceci n'est pas une image.\n"},
      {"drawing.jpg",
       "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
       "height=\"10\"><image href=\"https://example.invalid/x.png\"/></svg>"},
      {"vector.jpg",
       "push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 "
       "'|touch /tmp/never'\npop graphic-context\n"},
      {"script.jpg",
       "<?xml version=\"1.0\"?><image><read filename=\"/etc/passwd\"/>"
       "<write filename=\"/tmp/never.png\"/></image>"},
      {"page.jpg",
       "%!PS-Adobe-3.0\n/Helvetica findfont 12 scalefont setfont\n"
       "72 72 moveto (x) show showpage\n"},
      {"huge.png", jv::test::HugePngHead(100000, 100000)},
      {"cut.jpg", truncated},
  };
  for (const Case& c : cases) {
    const fs::path source = File(c.name);
    jv::test::WriteBytes(source, c.bytes);
    const QString path = QString::fromStdString(source.string());
    // The converter is tried alone first, then through the importer, which must turn the empty
    // path into a message.
    EXPECT_TRUE(ConvertImageToBitmap(path).isEmpty()) << c.name;
    // Starts at a value other than -1, so the check below proves that DoModal() returned it.
    int result = 0;
    const QString shown = RefusalShownBy([&] {
      CImportPictDlg importer(path, QSize(48, 48), nullptr);
      EXPECT_FALSE(importer.HasPicture()) << c.name;
      result = importer.DoModal();
    });
    EXPECT_EQ(result, -1) << c.name;
    EXPECT_EQ(shown, QStringLiteral("Importation - erreur / Fichier introuvable ou incorrect"))
        << c.name;
    EXPECT_TRUE(TempFiles().empty()) << c.name;
  }
  // Checked once after the loop, since a mark left by any of the cases would still be there.
  EXPECT_FALSE(fs::exists(mark_));
  EXPECT_FALSE(fs::exists("/tmp/never.png"));
}

}  // namespace
