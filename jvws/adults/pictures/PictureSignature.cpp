/*
 * Matches a file's first bytes against fixed signatures and answers a reader's name, or an empty
 * string when none fits. The file variant only fetches the bytes and hands them to the other.
 */
#include "PictureSignature.h"

#include <QFile>

namespace jv::pictures {

QString ReaderForSignature(const QByteArray& head) {
  // The length check comes first, so a head shorter than the signature simply does not match.
  const auto starts = [&head](const char* bytes, int size) {
    return head.size() >= size && head.left(size) == QByteArray::fromRawData(bytes, size);
  };
  if (starts("\x89PNG\r\n\x1A\n", 8)) return QStringLiteral("png");
  if (starts("\xFF\xD8\xFF", 3)) return QStringLiteral("jpeg");
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return QStringLiteral("gif");
  // Two letters alone are weak evidence, so the 14 bytes of a BMP file header must be there too.
  if (starts("BM", 2) && head.size() >= 14) return QStringLiteral("bmp");
  // PCX: manufacturer 10, a known version, run-length encoding, 1 to 8 bits a pixel.
  if (head.size() >= 4 && uchar(head[0]) == 0x0A &&
      QByteArray("\x00\x02\x03\x04\x05", 5).contains(head[1]) && head[2] == 1 &&
      QByteArray("\x01\x02\x04\x08", 4).contains(head[3])) {
    return QStringLiteral("pcx");
  }
  return {};
}

QString ReaderForFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A shorter file yields fewer bytes, which the length checks above handle.
  return ReaderForSignature(file.read(16));
}

}  // namespace jv::pictures
