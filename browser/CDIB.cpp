/*
 * Holds a picture as colour indices and does the work on them: loading, recolouring, copying
 * blocks and converting for Qt. Create and Read replace the header and the pixel rows together,
 * and the other methods rely on the two agreeing. PixelAddress turns positions counted from the
 * top into the bottom-up storage, and CopyBits and Image go through it for each row. Draw converts
 * the picture afresh each time, so changed pixels show at the next call.
 */
#include "CDIB.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "BmpFile.h"
#include "BrowserPalette.h"
#include "ColorMatcher.h"
#include "PictureError.h"
#include "Resources.h"

namespace jv {

bool CDIB::Create(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  info_ = BitmapInfo{width, height, 8, {}};
  for (size_t i = 0; i < info_.colors.size(); ++i) {
    const auto grey = uint8_t(i);
    info_.colors[i] = {grey, grey, grey, 0};
  }
  // The stride includes the padding: a picture 5 wide takes 8 bytes a row.
  bits_.assign(Stride() * size_t(height), 0);
  return true;
}

bool CDIB::LoadResource(int id) {
  const std::optional<QByteArray> data = Resources::data(QStringLiteral("BITMAP"), id);
  if (!data) return false;
  return Read({reinterpret_cast<const uint8_t*>(data->constData()), size_t(data->size())});
}

bool CDIB::Load(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  return Read({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
}

bool CDIB::Read(std::span<const uint8_t> bmp) {
  // Deeper pictures come to 8 bits on the browser's colours.
  static const PaletteEntries browserColors = [] {
    // Entries past the palette's 252 colours stay zero.
    PaletteEntries entries{};
    std::span<const Rgb> palette = browserPalette();
    for (size_t i = 0; i < palette.size(); ++i) {
      entries[i] = {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i]), 0};
    }
    return entries;
  }();
  // The pixels are parsed into a local, so that after a failure the old header still goes with the
  // old pixels.
  std::vector<uint8_t> bits;
  try {
    info_ = parseBmp(bmp, browserColors, &bits);
  } catch (const PictureError&) {
    return false;  // parseBmp reads everything before it gives anything
  }
  bits_ = std::move(bits);
  return true;
}

void CDIB::MapColorsToPalette(std::span<const Rgb> palette) {
  ColorMatcher matcher(std::vector<Rgb>(palette.begin(), palette.end()));
  std::array<uint8_t, 256> toPalette{};
  // The translation is worked out from the old colours, so it must come before the loop that
  // overwrites them. Each pixel then needs one lookup.
  for (size_t i = 0; i < toPalette.size(); ++i)
    toPalette[i] = matcher.nearest(toRgb(info_.colors[i]));
  for (uint8_t& pixel : bits_) pixel = toPalette[pixel];
  for (size_t i = 0; i < info_.colors.size(); ++i) {
    const Rgb color = i < palette.size() ? palette[i] : makeRgb(0, 0, 0);
    info_.colors[i] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 0};
  }
}

uint8_t* CDIB::PixelAddress(int x, int y) {
  return const_cast<uint8_t*>(std::as_const(*this).PixelAddress(x, y));
}

const uint8_t* CDIB::PixelAddress(int x, int y) const {
  if (x < 0 || y < 0 || x >= info_.width || y >= info_.height) return nullptr;
  // In a picture 3 high, y = 0 lies in stored row 2, the last in memory.
  return bits_.data() + size_t(info_.height - 1 - y) * Stride() + size_t(x);
}

void CDIB::CopyBits(CDIB& target, int x, int y, int width, int height, int sourceX, int sourceY,
                    int key) const {
  // Cut the block to the source, then to the target, moving both corners together.
  auto cut = [&](int& at, int& other, int& length, int limit) {
    if (at < 0) {
      length += at;
      other -= at;
      at = 0;
    }
    length = std::min(length, limit - at);
  };
  // With x = -3 and width 10, the cut to the target makes x 0, moves sourceX on by 3 and leaves a
  // width of 7. The target cuts move the source corner forward only by what they take off the
  // length, so the block stays inside the source.
  cut(sourceX, x, width, Width());
  cut(sourceY, y, height, Height());
  cut(x, sourceX, width, target.Width());
  cut(y, sourceY, height, target.Height());
  // A block that misses either picture has a length of zero or less by now. Past this test
  // PixelAddress cannot return null.
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = PixelAddress(sourceX, sourceY + row);
    uint8_t* to = target.PixelAddress(x, y + row);
    if (key == -1) {
      std::copy(from, from + width, to);
      continue;
    }
    const auto skip = uint8_t(key);
    for (int i = 0; i < width; ++i) {
      if (from[i] != skip) to[i] = from[i];
    }
  }
}

QImage CDIB::Image() const {
  if (IsNull()) return {};
  QImage image(Width(), Height(), QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const RgbQuad& color : info_.colors) table.append(toRgb(color));
  image.setColorTable(table);
  for (int y = 0; y < Height(); ++y) std::copy_n(PixelAddress(0, y), Width(), image.scanLine(y));
  return image;
}

void CDIB::Draw(QPainter& painter, int x, int y) const {
  if (!IsNull()) painter.drawImage(x, y, Image());
}

}  // namespace jv
