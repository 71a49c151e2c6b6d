/*
 * Blits and fills QImages of three kinds: 32-bit colour, 8-bit indexed and monochrome. Drawing
 * calls classify the images with kindOf, turn colours into raw pixel values of the target, add the
 * viewport origin and clip to the image. In StretchBlt a Converter translates the source pixel
 * before combine mixes it with the one already there, so raster operations on an indexed target
 * work on indices, not on colours.
 */
#include "RasterDC.h"

#include <optional>

#include "CDDB.h"
#include "ColorMatcher.h"

namespace jv {
namespace {

enum class Kind { None, Color, Indexed, Mono };

// A null image or another format gives None, on which blits return false and fills do nothing.
Kind kindOf(const QImage* image) {
  if (!image || image->isNull()) return Kind::None;
  switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return Kind::Color;
    case QImage::Format_Indexed8:
      return Kind::Indexed;
    case QImage::Format_Mono:
      return Kind::Mono;
    default:
      return Kind::None;
  }
}

constexpr uint32_t kRgbMask = 0xFFFFFF;
// What monochrome 0 bits become: the text colour of a drawing context, always black here.
constexpr ColorRef kTextColor = RGB(0, 0, 0);

// As in the system's COLORREF, a top byte of 1 marks a palette index instead of a colour.
bool isPaletteIndex(ColorRef color) {
  return color >> 24 == 1;
}

// The RGB value of a colour; a palette index takes the screen palette's colour.
Rgb rgbOf(ColorRef color) {
  if (isPaletteIndex(color)) return toRgb(CDDB::ScreenPalette().Entries()[color & 0xFF]);
  // ColorRef keeps red in its lowest byte and Rgb keeps blue there: 0x00FF0000 is blue and becomes
  // 0xFF0000FF.
  return makeRgb(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

std::vector<Rgb> tableOf(const QImage& image) {
  const QList<QRgb> table = image.colorTable();
  return std::vector<Rgb>(table.begin(), table.end());
}

// A colour as a pixel value of an image of kind `kind`.
uint32_t deviceValue(const QImage& image, Kind kind, ColorRef color) {
  switch (kind) {
    case Kind::Indexed:
      // The index is stored as it is, without matching it against the image's own table.
      if (isPaletteIndex(color)) return color & 0xFF;
      return uint32_t(nearestColorIndex(tableOf(image), rgbOf(color)));
    case Kind::Mono:
      // Only pure white becomes a 1 bit; any other colour becomes 0.
      return (rgbOf(color) & kRgbMask) == kRgbMask ? 1 : 0;
    default:
      return rgbOf(color) & kRgbMask;
  }
}

uint32_t readPixel(const uchar* line, Kind kind, int x) {
  switch (kind) {
    case Kind::Indexed:
      return line[x];
    case Kind::Mono:
      // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1.
      return line[x >> 3] >> (7 - (x & 7)) & 1;
    default:
      return reinterpret_cast<const QRgb*>(line)[x] & kRgbMask;
  }
}

void writePixel(uchar* line, Kind kind, int x, uint32_t value) {
  switch (kind) {
    case Kind::Indexed:
      line[x] = uchar(value);
      break;
    case Kind::Mono: {
      const uchar bit = uchar(0x80 >> (x & 7));
      // Changes one bit and keeps the seven neighbours that share the byte.
      line[x >> 3] = (value & 1) ? (line[x >> 3] | bit) : (line[x >> 3] & ~bit);
      break;
    }
    default:
      // Alpha is set again here because the values being combined carry none.
      reinterpret_cast<QRgb*>(line)[x] = 0xFF000000u | (value & kRgbMask);
      break;
  }
}

// An unsupported operation gives nullopt, which lets StretchBlt test the code before it touches a
// pixel.
std::optional<uint32_t> combine(uint32_t rop, uint32_t source, uint32_t destination) {
  switch (rop) {
    case SRCCOPY:
      return source;
    case SRCPAINT:
      return source | destination;
    case SRCAND:
      return source & destination;
    case SRCINVERT:
      return source ^ destination;
    default:
      return std::nullopt;
  }
}

// Converts source pixels into pixel values of the destination.
class Converter {
 public:
  // Both contexts must hold images of a supported kind, as their pointers are dereferenced
  // unchecked. Indexed and monochrome sources get a full lookup table here; colour sources are
  // converted pixel by pixel.
  Converter(const RasterDC& source, Kind sourceKind, const RasterDC& target, Kind targetKind)
      : sourceKind_(sourceKind), targetKind_(targetKind) {
    const QImage& src = *source.Image();
    const QImage& dst = *target.Image();
    if (sourceKind == Kind::Indexed) {
      const QList<QRgb> table = src.colorTable();
      // The source's background colour as an index: on a monochrome target that index alone
      // becomes 1.
      const uint32_t background = deviceValue(src, Kind::Indexed, source.GetBkColor());
      for (uint32_t i = 0; i < 256; ++i) {
        // Indices beyond a short colour table count as black.
        const Rgb rgb = i < uint32_t(table.size()) ? table[int(i)] : 0;
        // Between two indexed images the indices are copied unchanged, even if the colour tables
        // differ.
        lookup_[i] = targetKind == Kind::Color  ? rgb & kRgbMask
                     : targetKind == Kind::Mono ? uint32_t(i == background)
                                                : i;
      }
    } else if (sourceKind == Kind::Mono) {
      const bool toMono = targetKind == Kind::Mono;  // bits copy unchanged
      lookup_[0] = toMono ? 0 : deviceValue(dst, targetKind, kTextColor);
      // A monochrome source is coloured by the target: 1 bits take its background colour, 0 bits
      // turn black.
      lookup_[1] = toMono ? 1 : deviceValue(dst, targetKind, target.GetBkColor());
    } else {
      background_ = rgbOf(source.GetBkColor()) & kRgbMask;
      // Built once for the whole blit, so its cache serves all rows.
      if (targetKind == Kind::Indexed) matcher_.emplace(tableOf(dst));
    }
  }

  uint32_t operator()(const uchar* line, int x) {
    const uint32_t raw = readPixel(line, sourceKind_, x);
    if (sourceKind_ != Kind::Color) return lookup_[raw];
    // Only an exact match with the source's background colour gives 1.
    if (targetKind_ == Kind::Mono) return raw == background_ ? 1 : 0;
    if (targetKind_ == Kind::Indexed) return matcher_->nearest(raw);
    return raw;
  }

 private:
  Kind sourceKind_;
  Kind targetKind_;
  std::array<uint32_t, 256> lookup_{};
  uint32_t background_ = 0;
  std::optional<ColorMatcher> matcher_;
};

int positiveModulo(int value, int divisor) {
  // A C++ remainder keeps the sign of the value: -3 % 8 is -3, and adding 8 gives 5.
  return (value % divisor + divisor) % divisor;
}

}  // namespace

QRect RasterDC::GetClipBox() const {
  if (!IsValid()) return QRect();
  // Drawing adds the origin, so the image starts at its negative: origin (-10, -20) puts the box
  // at (10, 20).
  return QRect(-viewportOrg_, image_->size());
}

bool RasterDC::BitBlt(int x, int y, int width, int height, const RasterDC* source, int xSource,
                      int ySource, uint32_t rop) {
  // With equal sizes the scaling in StretchBlt maps rows and columns one to one.
  return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

bool RasterDC::StretchBlt(int x, int y, int width, int height, const RasterDC* source, int xSource,
                          int ySource, int widthSource, int heightSource, uint32_t rop) {
  const Kind targetKind = kindOf(image_);
  const Kind sourceKind = source ? kindOf(source->image_) : Kind::None;
  // The last test asks whether combine knows the operation; an optional that holds 0 still counts
  // as true.
  if (targetKind == Kind::None || sourceKind == Kind::None || width <= 0 || height <= 0 ||
      widthSource <= 0 || heightSource <= 0 || !combine(rop, 0, 0)) {
    return false;
  }
  const QImage& src = *source->image_;
  Converter convert(*source, sourceKind, *this, targetKind);
  const QPoint target = QPoint(x, y) + viewportOrg_;
  const QPoint from = QPoint(xSource, ySource) + source->viewportOrg_;
  for (int row = 0; row < height; ++row) {
    const int ty = target.y() + row;
    // Picks the source row by rounding down: 2 rows stretched to 4 are read as 0, 0, 1, 1. The
    // 64-bit product avoids overflow.
    const int sy = from.y() + int(int64_t(row) * heightSource / height);
    // Rows outside either image are skipped, so a blit that is clipped away entirely still returns
    // true.
    if (ty < 0 || ty >= image_->height() || sy < 0 || sy >= src.height()) continue;
    uchar* out = image_->scanLine(ty);
    const uchar* in = src.constScanLine(sy);
    for (int column = 0; column < width; ++column) {
      const int tx = target.x() + column;
      const int sx = from.x() + int(int64_t(column) * widthSource / width);
      if (tx < 0 || tx >= image_->width() || sx < 0 || sx >= src.width()) continue;
      writePixel(out, targetKind, tx,
                 *combine(rop, convert(in, sx), readPixel(out, targetKind, tx)));
    }
  }
  return true;
}

void RasterDC::FillPattern(const QRect& rect, const Pattern8& pattern) {
  const Kind kind = kindOf(image_);
  if (kind == Kind::None) return;
  const uint32_t values[2] = {deviceValue(*image_, kind, kTextColor),
                              deviceValue(*image_, kind, bkColor_)};
  // A rectangle wholly outside the image gives an empty intersection, and the loops do not run.
  const QRect area = rect.translated(viewportOrg_) & image_->rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    uchar* line = image_->scanLine(y);
    // y is an image row here, so the brush origin counts in image pixels, while rect is given in
    // viewport coordinates.
    const uint8_t bits = pattern[size_t(positiveModulo(y - brushOrg_.y(), 8))];
    for (int x = area.left(); x <= area.right(); ++x) {
      const int bit = bits >> (7 - positiveModulo(x - brushOrg_.x(), 8)) & 1;
      writePixel(line, kind, x, values[bit]);
    }
  }
}

void RasterDC::FillSolidRect(const QRect& rect, ColorRef color) {
  const Kind kind = kindOf(image_);
  if (kind == Kind::None) return;
  // Converted once before the loops, since an indexed image may need a search of its table.
  const uint32_t value = deviceValue(*image_, kind, color);
  const QRect area = rect.translated(viewportOrg_) & image_->rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    uchar* line = image_->scanLine(y);
    for (int x = area.left(); x <= area.right(); ++x) writePixel(line, kind, x, value);
  }
}

}  // namespace jv
