/*
 * Reads the editor's tool record and cursors from a resource library and decodes their
 * little-endian bytes. The parsers check sizes before they read and return no value for data they
 * cannot use, so callers go on without faces or cursors.
 */
#include "EditorArt.h"

#include <QPixmap>
#include <QtEndian>

#include "Resources.h"

namespace jv::iconedit {
namespace {

constexpr int kCursorHead = 6;
constexpr int kCursorEntry = 16;
constexpr int kBitmapHeader = 40;
constexpr int kMaxCursorSide = 256;

// Checks no bounds: the caller must have made sure that the bytes are there. The data need not be
// aligned.
template <typename T>
T Read(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<T>(bytes.constData() + at);
}

}  // namespace

std::optional<ToolsRecord> ParseToolsRecord(const QByteArray& bytes) {
  ToolsRecord record;
  // Each entry takes 12 bytes, so entry 2 starts at byte 24; bytes beyond the last entry are
  // ignored.
  if (bytes.size() < qsizetype(record.size() * 12)) return std::nullopt;
  for (size_t i = 0; i < record.size(); ++i) {
    const qsizetype at = qsizetype(i) * 12;
    record[i] = {Read<int32_t>(bytes, at), Read<int32_t>(bytes, at + 4),
                 Read<int32_t>(bytes, at + 8)};
  }
  return record;
}

std::optional<ToolsRecord> ReadToolsRecord(const jv::ResourceModule& library) {
  if (library.isEmpty()) return std::nullopt;
  const std::optional<QByteArray> bytes =
      jv::Resources::dataIn(library, QString::fromLatin1(kToolsRecordType), kToolsRecordName);
  return bytes ? ParseToolsRecord(*bytes) : std::nullopt;
}

std::optional<CursorPicture> ParseCursor(const QByteArray& bytes) {
  if (bytes.size() < kCursorHead + kCursorEntry) return std::nullopt;
  // A cursor file starts with 0, then type 2, then the number of images; only the first image is
  // used.
  if (Read<uint16_t>(bytes, 0) != 0 || Read<uint16_t>(bytes, 2) != 2 ||
      Read<uint16_t>(bytes, 4) < 1) {
    return std::nullopt;
  }
  // In a cursor's directory entry these two fields hold the hot spot.
  const QPoint hot(Read<uint16_t>(bytes, kCursorHead + 4), Read<uint16_t>(bytes, kCursorHead + 6));
  const uint32_t offset = Read<uint32_t>(bytes, kCursorHead + 12);
  // The offset is tested first, so the rest after it cannot be negative.
  if (offset > uint32_t(bytes.size()) || bytes.size() - offset < kBitmapHeader) {
    return std::nullopt;
  }
  const int32_t width = Read<int32_t>(bytes, offset + 4);
  const int32_t height = Read<int32_t>(bytes, offset + 8) / 2;  // colour rows, then the mask
  if (Read<uint32_t>(bytes, offset) != kBitmapHeader || Read<uint16_t>(bytes, offset + 14) != 32 ||
      width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide) {
    return std::nullopt;
  }
  const qsizetype pixels = qsizetype(offset) + kBitmapHeader;
  // The side limit keeps this product at 262144 bytes at most. The mask's rows are neither
  // required nor read, as transparency comes from the alpha bytes.
  if (bytes.size() - pixels < qsizetype(width) * height * 4) return std::nullopt;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom up: at a height of 32, y = 0 reads stored row 31.
    const qsizetype row = pixels + qsizetype(height - 1 - y) * width * 4;
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + row + x * 4);
      // The stored byte order is blue, green, red, alpha.
      out[x] = qRgba(p[2], p[1], p[0], p[3]);
    }
  }
  return CursorPicture{image, hot};
}

std::map<int, QCursor> LoadToolCursors(const ToolsRecord& tools,
                                       const jv::ResourceModule& library) {
  std::map<int, QCursor> cursors;
  for (const ToolFaces& entry : tools) {
    const std::optional<QByteArray> bytes =
        jv::Resources::dataIn(library, QStringLiteral("CURSOR"), int(entry.tool));
    // A tool without a usable cursor is left out of the map, and the grid then falls back to the
    // default cursor.
    if (!bytes) continue;
    if (std::optional<CursorPicture> cursor = ParseCursor(*bytes)) {
      cursors.emplace(entry.tool, QCursor(QPixmap::fromImage(cursor->image), cursor->hotSpot.x(),
                                          cursor->hotSpot.y()));
    }
  }
  return cursors;
}

}  // namespace jv::iconedit
