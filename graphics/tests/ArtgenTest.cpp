// The art generator: the same bytes on every run, PCX files the library reads back, and the
// reduction to the desk palette.
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "CDDB.h"
#include "DeskPalette.h"
#include "GraphicsTest.h"
#include "PcxWriter.h"
#include "PictureArt.h"

namespace jvtest {
namespace {

class ArtgenTest : public GraphicsTest {
 protected:
  // Runs artgen for a set into a new folder; the files by relative path.
  static std::map<QString, std::vector<uint8_t>> run(const QString& set,
                                                     const QTemporaryDir& into) {
    QProcess artgen;
    artgen.start(QStringLiteral(JV_BUILD_DIR "/tools/artgen/artgen"), {set, into.path()});
    EXPECT_TRUE(artgen.waitForFinished(60000));
    EXPECT_EQ(artgen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(artgen.exitCode(), 0) << artgen.readAllStandardError().toStdString();
    std::map<QString, std::vector<uint8_t>> files;
    QDirIterator it(into.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files[QDir(into.path()).relativeFilePath(path)] = readFile(path);
    }
    return files;
  }
};

TEST_F(ArtgenTest, MakesTheSameBytesOnEveryRun) {
  QTemporaryDir first, second;
  const auto a = run(QStringLiteral("graphics-tests"), first);
  const auto b = run(QStringLiteral("graphics-tests"), second);
  EXPECT_EQ(a.size(), 11u);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.count(QStringLiteral("GRAPHICSTEST/PCX/1234")), 1u);

  QProcess unknown;
  unknown.start(QStringLiteral(JV_BUILD_DIR "/tools/artgen/artgen"),
                {QStringLiteral("no-such-set"), first.path()});
  ASSERT_TRUE(unknown.waitForFinished(60000));
  EXPECT_NE(unknown.exitCode(), 0);
}

TEST_F(ArtgenTest, PcxFilesReadBackIdentically) {
  for (int width : {1, 13, 130}) {
    QImage indexed(width, 5, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const jv::PaletteEntry& e : artgen::deskPalette()) table.append(jv::toRgb(e));
    indexed.setColorTable(table);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < width; ++x)  // runs, lone bytes of 192 and more, long runs
        indexed.setPixel(x, y, uint(y == 2 ? 7 : (x / 3 * 61 + y) % 256));
    const QString path = rootPath(QStringLiteral("written.pcx"));
    writeFile(path, artgen::encodePcx(indexed));
    jv::BitmapInfo info;
    std::vector<uint8_t> bits;
    CDDB::LoadFilePcx(path, &info, &bits);
    EXPECT_EQ(dibRows(info, bits), imageRows(indexed)) << width;
    for (size_t i = 0; i < 256; ++i)
      EXPECT_EQ(info.colors[i], jv::toRgbQuad(artgen::deskPalette()[i]));
  }
}

TEST_F(ArtgenTest, ReductionKeepsIndex10ForTransparentPixelsOnly) {
  const jv::PaletteEntries& desk = artgen::deskPalette();
  const jv::PaletteEntry& cube = desk[100];
  QImage drawn(4, 1, QImage::Format_ARGB32);
  drawn.setPixel(0, 0, qRgba(0, 0, 0, 0));
  drawn.setPixel(1, 0, jv::toRgb(desk[10]));  // the transparent colour, drawn opaque
  drawn.setPixel(2, 0, qRgb(cube.red, cube.green, cube.blue));
  drawn.setPixel(3, 0, qRgba(255, 255, 255, 200));
  const QImage reduced = artgen::reduceToDeskPalette(drawn);
  EXPECT_EQ(reduced.pixelIndex(0, 0), 10);
  EXPECT_NE(reduced.pixelIndex(1, 0), 10);
  EXPECT_NE(reduced.pixelIndex(1, 0), 39);
  EXPECT_EQ(reduced.pixelIndex(2, 0), 100);
  EXPECT_EQ(reduced.pixelIndex(3, 0), 255);
  // Black and white are only at 0 and 255, so index arithmetic sees them as all bits.
  for (size_t i = 1; i < 255; ++i) {
    EXPECT_NE(jv::toRgb(desk[i]), jv::toRgb(desk[0])) << i;
    EXPECT_NE(jv::toRgb(desk[i]), jv::toRgb(desk[255])) << i;
  }
  EXPECT_EQ(desk[39], desk[10]);
}

}  // namespace
}  // namespace jvtest
