// A picture held as a bitmap: an 8-bit image on the desk palette (QImage::Format_Indexed8),
// filled from a PCX or BMP picture in a file or in a resource of the current resource module,
// turned back into an 8-bit DIB, written as a BMP file, drawn and printed.
//
// The desk palette, the shared colour table and its fixed flag are shared by every picture of
// the process (user-interface thread only). Loaders and converters report failures by
// throwing jv::PictureError; draws answer false.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Palette.h"
#include "PictureFormats.h"
#include "RasterDC.h"

class QIcon;
class QPainter;

class CDDB {
 public:
  // Format codes; only the low four bits of a format count.
  enum : unsigned { kFormatBmp = 0, kFormatPcx = 1 };
  // Flags of Draw and DrawStretched.
  enum : unsigned { kDrawCentered = 0x10, kDrawKeepProportions = 0x20 };

  CDDB() = default;
  virtual ~CDDB() = default;
  CDDB(const CDDB&) = delete;
  CDDB& operator=(const CDDB&) = delete;

  // The desk palette: the desk program hands it over once it exists; null until then.
  static void SetStaticPalette(jv::Palette* palette);
  static jv::Palette* GetThePalette();
  // The palette pictures are made on: the desk palette once it exists, else the standard
  // static colours alone.
  static const jv::Palette& ScreenPalette();
  // Turns 256 entries into an identity palette: the 20 standard static colours at 0 to 9
  // and 246 to 255 with flags 0, flags 5 on entries 10 to 245.
  static void MakeIdentityPal(jv::PaletteEntries& entries);
  // Makes `palette` (or sets all its entries) from an 8-bit picture's colours made into an
  // identity palette; false for another bit count.
  static bool UpdatePalette(jv::Palette& palette, const jv::BitmapInfo& info);
  // The same from the colours of a "DIB" or "PCX" resource; false when it cannot be read.
  static bool UpdatePalette(jv::Palette& palette, const QString& resource, unsigned format);
  // The shared colour table: each PCX picture's colours while the table is not fixed; fixed
  // by the first 8-bit "DIB" resource, after which PCX pictures take it.
  static const std::array<jv::RgbQuad, 256>& SharedColorTable();
  static bool IsColorTableFixed();

  // Loaders: a null output means that part is not wanted.
  static QByteArray LoadResData(const QString& name, const QString& type);
  static void LoadResDib(const QString& name, jv::BitmapInfo* info, std::vector<uint8_t>* bits);
  static void LoadResPcx(const QString& name, jv::BitmapInfo* info, std::vector<uint8_t>* bits);
  static void LoadFileDib(const QString& path, jv::BitmapInfo* info, std::vector<uint8_t>* bits);
  static void LoadFilePcx(const QString& path, jv::BitmapInfo* info, std::vector<uint8_t>* bits);

  // The bitmap of an 8-bit DIB, on the desk palette when it exists; `bitmap` must be empty.
  static void CreateDDBFromDIB(QImage& bitmap, const jv::BitmapInfo& info,
                               std::span<const uint8_t> bits);
  // The 8-bit DIB of a bitmap; with the desk palette, brought onto it.
  static void CreateDIBFromDDB(const QImage& bitmap, jv::BitmapInfo& info,
                               std::vector<uint8_t>* bits);

  // Creations; each needs an empty object.
  void Create(QSize size);                                  // blank
  void Create(const QIcon& icon, jv::ColorRef background);  // 32 × 32 icon on a background
  void Create(const QString& resource, unsigned format);
  void Create(unsigned resourceId, unsigned format);
  void Read(const QString& path, unsigned format);
  // Writes an 8-bit BMP file, replacing an older one atomically (AtomicFile.h).
  void Write(const QString& path) const;
  QSize ComputeSize() const;

  // Draws on `target`; false when there is no bitmap or the blit fails.
  bool Draw(jv::RasterDC* target, QPoint point, uint32_t rop);
  bool Draw(jv::RasterDC* target, QPoint destination, QSize size, QPoint source, uint32_t rop);
  // At the rectangle's corner, or centred in it with kDrawCentered.
  bool Draw(jv::RasterDC* target, const QRect& rect, uint32_t rop, unsigned flags);
  // Stretched into the rectangle; kDrawKeepProportions keeps the picture's proportions from
  // the rectangle's corner, kDrawCentered then centres what is left.
  bool DrawStretched(jv::RasterDC* target, const QRect& rect, uint32_t rop, unsigned flags);
  // Prints the source rectangle of the picture stretched into the destination rectangle of
  // the printer's page, mirrored or upside down when asked. True at once when either
  // rectangle is empty; false when there is no bitmap. The raster operation is not used.
  bool Print(QPainter* printer, const QRect& destination, const QRect& source, uint32_t rop,
             bool mirror, bool upsideDown) const;

  QImage& Bitmap() { return m_bitmap; }
  const QImage& Bitmap() const { return m_bitmap; }
  void DeleteObject() { m_bitmap = QImage(); }

 private:
  static void DecodePcx(std::span<const uint8_t> pcx, jv::BitmapInfo* info,
                        std::vector<uint8_t>* bits);
  void Attach(QImage bitmap);

  static jv::Palette* m_sppal;
  static std::array<jv::RgbQuad, 256> m_colorTable;
  static bool m_colorTableFixed;

  QImage m_bitmap;
};
