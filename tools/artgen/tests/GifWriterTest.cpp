/*
 * Checks encodeGif by a round trip: an indexed picture is painted, encoded and decoded again by
 * Qt.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "GifWriter.h"

// Qt reads what the writer wrote, pixel for pixel, for small and larger colour tables.
TEST(GifWriterTest, QtReadsTheWrittenPicture) {
  for (int colours : {2, 4, 16, 256}) {
    SCOPED_TRACE(colours);
    // QImage pads rows of 13 pixels to 16 bytes, so a writer that took the padding for pixels
    // would fail here.
    QImage picture(13, 7, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i) table.append(qRgb(i, 255 - i, (i * 37) % 256));
    picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, (x * 7 + y * 3) % colours);
    }
    std::vector<uint8_t> bytes = artgen::encodeGif(picture, -1);
    QImage read = QImage::fromData(bytes.data(), int(bytes.size()), "GIF");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Compares colours, not table indices, since the reader may number its colours
        // differently.
        EXPECT_EQ(read.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
      }
    }
  }
}
