// Icon sources the tests write: icon files of several pictures and plain pictures.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <vector>

namespace jv::test {

// An icon file of 32-bit pictures.
inline QByteArray IconFileOf(const std::vector<QImage>& pictures) {
  QByteArray file(6, '\0');
  file[2] = 1;
  // Only the low byte of the count is written, so the list holds at most 255 pictures.
  file[4] = char(pictures.size());
  QByteArray images;
  const int head = 6 + 16 * int(pictures.size());
  for (const QImage& picture : pictures) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray image(40, '\0');
    qToLittleEndian<uint32_t>(40, image.data());
    qToLittleEndian<int32_t>(argb.width(), image.data() + 4);
    // The height counts the colour rows and the mask rows together: 64 for a picture 32 high.
    qToLittleEndian<int32_t>(2 * argb.height(), image.data() + 8);
    qToLittleEndian<uint16_t>(1, image.data() + 12);
    qToLittleEndian<uint16_t>(32, image.data() + 14);
    // Bitmap rows are stored bottom row first.
    for (int y = argb.height() - 1; y >= 0; --y) {
      image.append(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4);
    }
    // The mask has one bit per pixel, each row padded to 4 bytes: 48 x 48 gives 48 * 2 * 4 = 384
    // bytes.
    image.append(QByteArray(argb.height() * ((argb.width() + 31) / 32) * 4, '\0'));
    QByteArray entry(16, '\0');
    // A side of 256 wraps to 0, which the icon format reads as 256.
    entry[0] = char(argb.width());
    entry[1] = char(argb.height());
    qToLittleEndian<uint16_t>(1, entry.data() + 4);
    qToLittleEndian<uint16_t>(32, entry.data() + 6);
    qToLittleEndian<uint32_t>(uint32_t(image.size()), entry.data() + 8);
    // Offset from the file's start, taken before this image is appended.
    qToLittleEndian<uint32_t>(uint32_t(head + images.size()), entry.data() + 12);
    file.append(entry);
    images.append(image);
  }
  return file + images;
}

// One colour with a transparent top-left corner.
inline QImage Plain(QRgb colour) {
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(colour);
  picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
  return picture;
}

}  // namespace jv::test
