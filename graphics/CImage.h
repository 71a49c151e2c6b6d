// The picture object of the desk side: a CDDB that remembers its size, where it came from
// and an optional transparency mask, and paints itself at a drawing target's scale, clipped
// to the area being repainted, optionally dimmed with a checkerboard.
//
// Palette index 10 is the transparent colour. A masked picture holds black (index 0) where
// it is transparent, and its monochrome mask is white (1) there. Creations never throw: a
// creation that fails leaves the picture empty (IsLoaded() false).
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "CDDB.h"
#include "ResourceModule.h"

class DBdc;

class CImage : public CDDB {
 public:
  static constexpr int kTransparentIndex = 10;
  // The transparent colour argument that means palette index 10.
  static constexpr jv::ColorRef kDefaultTransparent = 0xFFFFFFFF;

  CImage() = default;
  explicit CImage(const QImage& bitmap) { Create(bitmap); }
  CImage(unsigned resourceId, const jv::ResourceModule& library) { Create(resourceId, library); }
  CImage(const QString& path, const jv::ResourceModule& library) { Create(path, library); }
  CImage(const CImage* other, const QRect* rect) { Create(other, rect); }

  // Empties the picture: no bitmap, no mask, nothing remembered.
  void Reset();

  // A copy of a bitmap's pixels; source "*".
  void Create(const QImage& bitmap);
  // PCX resource `resourceId` of `library` (of the current resource module when none); 0 gives
  // an empty picture. Source: the id in decimal.
  void Create(unsigned resourceId, const jv::ResourceModule& library);
  // A BMP file, or a BMP or PCX file by format. Source: the path; the library is kept.
  void Create(const QString& path, const jv::ResourceModule& library);
  void Create(const QString& path, unsigned format, const jv::ResourceModule& library);
  // The 32 × 32 picture of an icon on a background colour; source "*".
  void Create(const QIcon& icon, jv::ColorRef background);
  // A cut of another picture (and of its mask) with a rectangle, source "*"; without one a
  // whole copy that also takes its origin and icon index. Both take its library.
  void Create(const CImage* other, const QRect* rect);
  // A desk theme's or an accessory's picture, id picture base + offset: a loose PCX file under
  // the install path first, then the theme library, then, for an offset other than 0, a loose
  // accessory file and the accessory library.
  void Create(int deskNumber, unsigned pictureBase, int accessoryId, int offset,
              const jv::ResourceModule& theme, const jv::ResourceModule& accessory);

  bool IsLoaded() const { return m_loaded; }
  QSize GetSize() const { return m_size; }
  const QSize* Size() const { return &m_size; }
  const CDDB* GetMask() const { return m_mask.get(); }
  void DeleteMask() { m_mask.reset(); }
  bool IsFromResource() const { return m_fromResource; }
  void SetFromResource(bool fromResource) { m_fromResource = fromResource; }
  // The resource id in decimal, the file path, or "*".
  const QString& GetSource() const { return m_source; }
  void SetSource(const QString& source) { m_source = source; }
  const jv::ResourceModule& GetLibrary() const { return m_library; }
  int GetIconIndex() const { return m_iconIndex; }
  void SetIconIndex(int index) { m_iconIndex = index; }

  // Draws the picture with its top-left corner at the target's origin, scaled by its scale,
  // covering the whole scaled pixels under the target's paint rectangle.
  void Paint(DBdc& target, bool dimmed);
  // The same centred on the target's origin.
  void PaintCentered(DBdc& target, bool dimmed);
  // Fitted into the rectangle, keeping its proportions, centred.
  void SimpleStretchPaint(jv::RasterDC* dc, const QRect& rect);
  // At its own size, centred in the rectangle.
  void SimpleCenteredPaint(jv::RasterDC* dc, const QRect& rect);
  // The cell of the grid of scaled pixels laid from `origin` that holds `point`.
  static QRect ScaleRect(QPoint origin, QPoint point, float scale);
  // CDDB::Print of the source rectangle into the destination rectangle.
  bool PrintStretchDIBits(QPainter* printer, int xDest, int yDest, int widthDest, int heightDest,
                          int xSource, int ySource, int widthSource, int heightSource, uint32_t rop,
                          bool mirror, bool upsideDown) const;

  // Makes the mask of a transparent colour (kDefaultTransparent: palette index 10).
  void Mask(jv::ColorRef transparent = kDefaultTransparent);
  // The mask for printing, which is the same mask.
  void PrintMask(jv::ColorRef transparent = kDefaultTransparent) { Mask(transparent); }
  // Flattens a masked picture: palette index 10 where it was transparent, no mask.
  void UnMask();
  // Whether the point (in picture pixels) falls on a transparent part.
  bool HitMask(const QPoint& point) const;

  // Writes the picture as an 8-bit BMP file and remembers the path as its source; a masked
  // picture is written unmasked and masked again afterwards. Throws jv::PictureError.
  void SaveFile(const QString& path);

  // A new palette from PCX resource 1000 of the current resource module; null when that
  // fails. The desk program makes the desk palette this way.
  static std::unique_ptr<jv::Palette> MakePalette();

 protected:
  void ZeroOut();

 private:
  // Runs a creation; one that fails leaves the picture empty.
  void Load(const std::function<void()>& load);
  // Remembers a bitmap just made as this picture's.
  void Loaded(const QString& source);

  bool m_loaded = false;
  QSize m_size;
  std::unique_ptr<CDDB> m_mask;
  bool m_fromResource = false;
  QString m_source;
  jv::ResourceModule m_library;
  int m_iconIndex = 0;
};
