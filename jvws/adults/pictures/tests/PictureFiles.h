// Picture files for the import tests: a photo-like picture (soft gradients, thousands of
// colours) in the formats the adults import, and hostile files that only claim to be
// pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <filesystem>
#include <fstream>
#include <string>

#include "EditorTestSupport.h"
#include "GifWriter.h"
#include "PcxWriter.h"

namespace jv::test {

// Sky over a green hill with a sun: every pixel a little different.
inline QImage PhotoLikePicture(QSize size) {
  QImage photo(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int noise = (x * 7 + y * 13) % 9;
      const bool hill = y > size.height() * 2 / 3 - (x * (size.width() - x)) / (size.width() * 4);
      photo.setPixel(
          x, y,
          hill ? qRgb(30 + noise, 120 + (y * 80 / size.height()), 40 + x % 17)
               : qRgb(80 + y * 100 / size.height(), 150 + noise, 255 - x * 40 / size.width()));
    }
  }
  const QPoint sun(size.width() * 3 / 4, size.height() / 5);
  const int radius = std::max(3, size.height() / 10);
  for (int y = sun.y() - radius; y <= sun.y() + radius; ++y) {
    for (int x = sun.x() - radius; x <= sun.x() + radius; ++x) {
      if ((x - sun.x()) * (x - sun.x()) + (y - sun.y()) * (y - sun.y()) <= radius * radius) {
        photo.setPixel(x, y, qRgb(255, 220, 60));
      }
    }
  }
  return photo;
}

inline void WriteBytes(const std::filesystem::path& file, const QByteArray& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
}

inline QByteArray Encode(const QImage& picture, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format, quality);
  return bytes;
}

// The picture on the desk palette as a GIF or PCX file, by the art generator's writers.
inline QByteArray FromBytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
inline QImage OnDeskPalette(const QImage& picture) {
  return picture.convertToFormat(QImage::Format_Indexed8, DeskColourTable(), Qt::ThresholdDither);
}
inline QByteArray Gif(const QImage& picture) {
  return FromBytes(artgen::encodeGif(OnDeskPalette(picture), -1));
}
inline QByteArray Pcx(const QImage& picture) {
  return FromBytes(artgen::encodePcx(OnDeskPalette(picture)));
}

// A PNG chunk with its CRC.
inline QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray body = QByteArray(type, 4) + data;
  uint32_t crc = 0xFFFFFFFFu;
  for (char byte : body) {
    crc ^= uint8_t(byte);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  char length[4], sum[4];
  qToBigEndian(uint32_t(data.size()), length);
  qToBigEndian(crc ^ 0xFFFFFFFFu, sum);
  return QByteArray(length, 4) + body + QByteArray(sum, 4);
}

// A well-formed PNG head claiming a picture of `width` × `height`, with a tiny image stream.
inline QByteArray HugePngHead(uint32_t width, uint32_t height) {
  QByteArray header(13, '\0');
  qToBigEndian(width, header.data());
  qToBigEndian(height, header.data() + 4);
  header[8] = 8;  // bit depth
  header[9] = 2;  // RGB
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
         PngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + PngChunk("IEND", {});
}

}  // namespace jv::test
