/*
 * Walks the nested chunks of a RIFF file twice: first the headers, for the pace and the pixel
 * format, then the "movi" list, for the pictures. The walkers work on string_views into the
 * caller's bytes, so nothing is copied until pixels are decoded. A visitor that returns true moves
 * on to the next chunk, and false gives up the whole clip. Each picture is decoded onto a copy of
 * the one before it, so chunks must be handled in file order.
 */
#include "AviReader.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace jv {
namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr int kMaxSide = 4096;
constexpr size_t kMaxFrames = 10000;
constexpr size_t kMaxPixels = size_t(64) << 20;  // over all frames

// Little-endian: the bytes 10 27 00 00 give 0x2710, which is 10000. A read past the end gives 0,
// so a format too short to hold its header size fails the check for 40 bytes in readFormat.
uint32_t dword(std::string_view bytes, size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[offset + size_t(i)]);
  return value;
}

uint16_t word(std::string_view bytes, size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

// Calls `visit(id, body)` for each chunk of a RIFF list body; false when a chunk runs past it.
bool forEachChunk(std::string_view list,
                  const std::function<bool(std::string_view id, std::string_view body)>& visit) {
  size_t offset = 0;
  while (offset + 8 <= list.size()) {
    const std::string_view id = list.substr(offset, 4);
    const uint32_t size = dword(list, offset + 4);
    // The loop condition leaves room for the 8 header bytes, so this subtraction cannot wrap below
    // zero.
    if (size > list.size() - offset - 8) return false;
    if (!visit(id, list.substr(offset + 8, size))) return false;
    // Chunks start at even offsets: a body of 5 bytes moves on by 8 + 5 + 1 = 14. The pad byte is
    // not counted in size.
    offset += 8 + size + (size & 1);
  }
  return true;
}

struct VideoFormat {
  int width = 0;
  int height = 0;
  bool topDown = false;
  uint32_t compression = 0;
  QList<QRgb> colors;
};

std::optional<VideoFormat> readFormat(std::string_view strf) {
  const uint32_t headerSize = dword(strf, 0);
  if (headerSize < 40 || headerSize > strf.size()) return std::nullopt;
  VideoFormat format;
  format.width = int32_t(dword(strf, 4));
  const int32_t height = int32_t(dword(strf, 8));
  format.topDown = height < 0;
  format.height = height < 0 ? -height : height;
  format.compression = dword(strf, 16);
  if (word(strf, 14) != 8) return std::nullopt;
  if (format.compression != kRgb && format.compression != kRle8) return std::nullopt;
  // decodeRle8 counts its rows from the bottom, so it has no way to draw a top-down picture.
  if (format.compression == kRle8 && format.topDown) return std::nullopt;
  if (format.width <= 0 || format.height <= 0 || format.width > kMaxSide ||
      format.height > kMaxSide) {
    return std::nullopt;
  }
  uint32_t colors = dword(strf, 32);
  if (colors == 0 || colors > 256) colors = 256;
  // The table may be shorter than the header claims. A 60-byte strf with a 40-byte header holds
  // (60 - 40) / 4 = 5 colours; the other 251 become black below, so that any 8-bit pixel has an
  // entry.
  colors = std::min<uint32_t>(colors, uint32_t((strf.size() - headerSize) / 4));
  for (uint32_t i = 0; i < colors; ++i) {
    const size_t at = headerSize + 4 * i;
    // Entries are stored blue, green, red and an unused byte, while qRgb takes red first.
    format.colors.append(qRgb(uint8_t(strf[at + 2]), uint8_t(strf[at + 1]), uint8_t(strf[at])));
  }
  while (format.colors.size() < 256) format.colors.append(qRgb(0, 0, 0));
  return format;
}

bool decodeRgb(std::string_view bits, const VideoFormat& format, QImage& frame) {
  // Stored rows are padded to a multiple of 4 bytes: a width of 5 has a stride of (5 + 3) & ~3 =
  // 8. Only the 5 pixels are copied.
  const size_t stride = (size_t(format.width) + 3) & ~size_t(3);
  if (bits.size() < stride * size_t(format.height)) return false;
  for (int row = 0; row < format.height; ++row) {
    const int y = format.topDown ? row : format.height - 1 - row;
    std::memcpy(frame.scanLine(y), bits.data() + stride * size_t(row), size_t(format.width));
  }
  return true;
}

// Run-length codes over the frame before: rows from the bottom, escapes for the end of a
// row, the end of the picture, a jump and a run of literal bytes.
bool decodeRle8(std::string_view bits, const VideoFormat& format, QImage& frame) {
  int x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](uint8_t index) {
    // Pixels outside the picture are dropped but x still advances, so a run that is too long does
    // not wrap into the next row.
    if (x < format.width && y < format.height) frame.scanLine(format.height - 1 - y)[x] = index;
    ++x;
  };
  size_t at = 0;
  while (at + 2 <= bits.size()) {
    // The pair 03 07 writes index 7 three times. A count of 0 makes the second byte an escape, or
    // from 3 up the length of a literal run.
    const uint8_t count = uint8_t(bits[at]), value = uint8_t(bits[at + 1]);
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (at + 2 > bits.size()) return false;
      // Pixels jumped over keep their value from the frame before.
      x += uint8_t(bits[at]);
      y += uint8_t(bits[at + 1]);
      at += 2;
    } else {
      if (at + value > bits.size()) return false;
      for (int i = 0; i < value; ++i) put(uint8_t(bits[at + size_t(i)]));
      // Literal runs are padded to an even length: 3 literals take 4 bytes.
      at += value + (value & 1);
    }
  }
  return true;  // a frame may end without the end-of-picture escape
}

}  // namespace

std::optional<AviClip> ReadAviClip(const QByteArray& data) {
  const std::string_view file(data.constData(), size_t(data.size()));
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "AVI " ||
      dword(file, 4) < 4) {
    return std::nullopt;
  }
  // The RIFF size also counts the "AVI " tag already passed, hence the 4 taken off; the check
  // above keeps that from wrapping. Bytes after the RIFF chunk are ignored.
  const std::string_view riff = file.substr(12, dword(file, 4) - 4);

  AviClip clip;
  std::optional<VideoFormat> format;
  std::string_view movi;
  bool streamSeen = false;
  const bool parsed = forEachChunk(riff, [&](std::string_view id, std::string_view body) {
    if (id != "LIST" || body.size() < 4) return true;
    const std::string_view type = body.substr(0, 4), list = body.substr(4);
    if (type == "movi") {
      movi = list;
      return true;
    }
    if (type != "hdrl") return true;
    return forEachChunk(list, [&](std::string_view headerId, std::string_view header) {
      if (headerId == "avih") clip.microsecondsPerFrame = int(dword(header, 0) & 0x7FFFFFFF);
      if (headerId != "LIST" || header.size() < 4 || header.substr(0, 4) != "strl") return true;
      if (streamSeen) return true;  // the first stream is the video of the clips we play
      // Set whatever the stream's type, so a clip whose first stream is not video ends up without
      // a format and is refused.
      streamSeen = true;
      bool video = false;
      return forEachChunk(header.substr(4), [&](std::string_view streamId, std::string_view s) {
        // The stream header has to come before its format, because this flag decides whether strf
        // is read.
        if (streamId == "strh") video = s.substr(0, 4) == "vids";
        if (streamId == "strf" && video) format = readFormat(s);
        return true;
      });
    });
  });
  if (!parsed || !format || movi.empty()) return std::nullopt;

  QImage current(format->width, format->height, QImage::Format_Indexed8);
  current.setColorTable(format->colors);
  current.fill(0);
  const size_t framePixels = size_t(format->width) * size_t(format->height);
  // A std::function rather than a plain lambda, because it calls itself for the "rec " lists that
  // group chunks inside movi.
  std::function<bool(std::string_view)> readMovi = [&](std::string_view list) {
    return forEachChunk(list, [&](std::string_view id, std::string_view body) {
      if (id == "LIST" && body.size() >= 4 && body.substr(0, 4) == "rec ") {
        return readMovi(body.substr(4));
      }
      if (id.substr(0, 2) != "00" || (id.substr(2) != "db" && id.substr(2) != "dc")) return true;
      // Checked before the frame is allocated. At 640 by 480, 307200 pixels a frame, the pixel
      // limit of 67108864 allows 218 frames.
      if (clip.frames.size() >= kMaxFrames || (clip.frames.size() + 1) * framePixels > kMaxPixels) {
        return false;
      }
      // The copy also carries over the previous picture, which a run-length frame needs for the
      // pixels it skips; an empty run-length chunk therefore repeats that picture.
      current = current.copy();  // frames share nothing
      const bool ok = format->compression == kRle8 ? decodeRle8(body, *format, current)
                                                   : decodeRgb(body, *format, current);
      if (ok) clip.frames.push_back(current);
      return ok;
    });
  };
  if (!readMovi(movi) || clip.frames.empty()) return std::nullopt;
  return clip;
}

}  // namespace jv
