// Printing pictures: through a printer to a PDF file, and pixel by pixel on an image.
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "CImage.h"
#include "GraphicsTest.h"

namespace jvtest {
namespace {

class PrintTest : public GraphicsTest {
 protected:
  // A 3 × 2 picture on the distinct palette: 20 21 22 / 23 24 25.
  static std::unique_ptr<CImage> picture() {
    QImage bitmap(3, 2, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const jv::PaletteEntry& e : distinctPalette()) table.append(jv::toRgb(e));
    // The colour table has to be in place before the pixels: QImage rejects an index beyond its
    // table.
    bitmap.setColorTable(table);
    // Pixels are numbered row by row: i = 4 gives column 1, row 1 and index 24.
    for (int i = 0; i < 6; ++i) bitmap.setPixel(i % 3, i / 3, uint(20 + i));
    return std::make_unique<CImage>(bitmap);
  }
  // Prints at one page pixel per picture pixel, so no scaling blurs the colours and the returned
  // rows can be compared exactly. The page starts white, which makes an unpainted pixel show up.
  static std::vector<std::vector<QRgb>> printed(const CImage& p, bool mirror, bool upsideDown) {
    QImage page(3, 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(
        p.Print(&painter, QRect(0, 0, 3, 2), QRect(0, 0, 3, 2), jv::SRCCOPY, mirror, upsideDown));
    painter.end();
    std::vector<std::vector<QRgb>> rows(2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) rows[size_t(y)].push_back(page.pixel(x, y));
    return rows;
  }
  static QRgb color(int index) { return jv::toRgb(distinctPalette()[size_t(index)]); }
};

TEST_F(PrintTest, PrintsUprightMirroredOrUpsideDown) {
  const auto owner = picture();
  const CImage& p = *owner;
  using Rows = std::vector<std::vector<QRgb>>;
  const QRgb a = color(20), b = color(21), c = color(22), d = color(23), e = color(24),
             f = color(25);
  EXPECT_EQ(printed(p, false, false), (Rows{{a, b, c}, {d, e, f}}));
  EXPECT_EQ(printed(p, true, false), (Rows{{c, b, a}, {f, e, d}}));
  EXPECT_EQ(printed(p, false, true), (Rows{{d, e, f}, {a, b, c}}));
  // Both flags together turn the picture by 180 degrees.
  EXPECT_EQ(printed(p, true, true), (Rows{{f, e, d}, {c, b, a}}));
}

TEST_F(PrintTest, PrintsWithTheDeskPaletteColours) {
  jv::PaletteEntries desk = distinctPalette();
  // Index 20 is the picture's top left pixel. Its own colour table still holds the distinct
  // colour, so reading (1, 2, 3) proves that the desk palette was used.
  desk[20] = {1, 2, 3, 0};
  useDeskPalette(desk);
  EXPECT_EQ(printed(*picture(), false, false)[0][0], qRgb(1, 2, 3));
}

// An empty target or source rectangle counts as success with nothing to do, whereas a picture
// without pixels is a failure even with valid rectangles. The corner lies inside the target of the
// last two calls, so it must still be white.
TEST_F(PrintTest, EmptyRectanglesPrintNothingAndAnEmptyPictureFails) {
  QImage page(4, 4, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  const auto p = picture();
  EXPECT_TRUE(p->Print(&painter, QRect(), QRect(0, 0, 3, 2), jv::SRCCOPY, false, false));
  EXPECT_TRUE(p->Print(&painter, QRect(0, 0, 3, 2), QRect(1, 1, 0, 0), jv::SRCCOPY, false, false));
  EXPECT_FALSE(
      CImage().Print(&painter, QRect(0, 0, 3, 2), QRect(0, 0, 3, 2), jv::SRCCOPY, false, false));
  painter.end();
  EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(PrintTest, PrintsToAPdfFile) {
  const QString path = rootPath(QStringLiteral("print.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  CImage scene(1400u, jv::ResourceModule());
  ASSERT_TRUE(scene.IsLoaded());
  {
    // The inner scope ends the painter before the file is opened; until then the PDF is not
    // completely written.
    QPainter painter(&printer);
    // The 96 x 64 source is stretched tenfold, to 960 x 640 at (200, 200).
    EXPECT_TRUE(
        scene.PrintStretchDIBits(&painter, 200, 200, 960, 640, 0, 0, 96, 64, 0, false, false));
  }
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 1000);
}

}  // namespace
}  // namespace jvtest
