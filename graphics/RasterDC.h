// A drawing context over an image: the raster operations of the system's drawing, run on
// off-screen images.
//
// The image may be a picture (8-bit indexed on the desk palette: operations work on palette
// indices), an off-screen image (RGB32: they work on colours) or a monochrome mask (1 bit,
// 1 = white). Between formats, pixels convert as on a palette display: an indexed source
// gives its table's colour; a monochrome source gives black for 0 and this context's
// background colour (white unless set) for 1; a colour source becomes monochrome 1 where it
// equals the source context's background colour. Drawing uses logical coordinates: device = logical
// + the viewport origin. Pixels outside the image are left alone.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

namespace jv {

// A colour as the system gives one: 0x00bbggrr, or 0x010000ii for palette index ii.
using ColorRef = uint32_t;
constexpr ColorRef RGB(int red, int green, int blue) {
  return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}
constexpr ColorRef PALETTEINDEX(int index) {
  return 0x01000000u | uint32_t(index & 0xFF);
}

// Raster operations, with the system's codes.
enum RasterOp : uint32_t {
  SRCCOPY = 0x00CC0020,    // source
  SRCPAINT = 0x00EE0086,   // source OR destination
  SRCAND = 0x008800C6,     // source AND destination
  SRCINVERT = 0x00660046,  // source XOR destination
};

// Rows of an 8 × 8 monochrome pattern; the leftmost pixel is the top bit.
using Pattern8 = std::array<uint8_t, 8>;

class RasterDC {
 public:
  RasterDC() = default;
  explicit RasterDC(QImage* image) : image_(image) {}
  RasterDC(const RasterDC&) = delete;
  RasterDC& operator=(const RasterDC&) = delete;

  // The image drawn on; null for a context that could not be made.
  QImage* Image() const { return image_; }
  bool IsValid() const { return image_ && !image_->isNull(); }

  void SetViewportOrg(QPoint origin) { viewportOrg_ = origin; }
  ColorRef GetBkColor() const { return bkColor_; }
  void SetBkColor(ColorRef color) { bkColor_ = color; }
  // Where the pattern's top-left pixel lies, in device coordinates.
  void SetBrushOrg(QPoint origin) { brushOrg_ = origin; }
  // The image's area in logical coordinates.
  QRect GetClipBox() const;

  bool BitBlt(int x, int y, int width, int height, const RasterDC* source, int xSource, int ySource,
              uint32_t rop);
  // Nearest-pixel stretch of the source rectangle onto the destination rectangle; false for
  // an unknown operation, a missing image or a size that is not positive.
  bool StretchBlt(int x, int y, int width, int height, const RasterDC* source, int xSource,
                  int ySource, int widthSource, int heightSource, uint32_t rop);
  // Fills a rectangle with a pattern brush (PATCOPY): 0 bits black, 1 bits in the
  // background colour, aligned to the brush origin.
  void FillPattern(const QRect& rect, const Pattern8& pattern);
  void FillSolidRect(const QRect& rect, ColorRef color);

 protected:
  void SelectImage(QImage* image) { image_ = image; }

 private:
  QImage* image_ = nullptr;
  QPoint viewportOrg_;
  QPoint brushOrg_;
  ColorRef bkColor_ = RGB(255, 255, 255);
};

}  // namespace jv
