// A cell of a picture grid: a picture with the display scale and the caption font, drawn and
// measured through the operations the grids call. The desk's tiles, the children's tiles
// and the mail persons derive from it.
//
// Its archive record: the picture's from-resources flag (WORD: 1 for a resource id, 0 for a
// file) and its source (text: the id in decimal, or the file path).
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "CObject.h"
#include "JvwsSharedExport.h"
#include "LOGFONTA.h"

class CImage;
class QPainter;
namespace jv {
class RasterDC;
}

// What a grid learns of a cell's picture (see GetPictureRecord).
struct PictureRecord {
  int32_t kind = 0;
  CImage* picture = nullptr;
  int32_t mask = 0;
};

class JVWSSHARED_EXPORT CJoyvaleObject : public CObject {
 public:
  static const CRuntimeClass classCJoyvaleObject;

  // No picture, owning the one an archive gives it; scale and font unset.
  CJoyvaleObject();
  CJoyvaleObject(CImage* picture, int scale, const LOGFONTA* captionFont, bool ownsPicture);
  ~CJoyvaleObject() override;
  CJoyvaleObject(const CJoyvaleObject&) = delete;
  CJoyvaleObject& operator=(const CJoyvaleObject&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;
  // Loading makes the picture: a resource of the desk program, else a file, else (the file
  // is gone) picture 1700 of the icon-editor library; without that library it stays empty.
  void Serialize(CArchive& archive) override;

  // The picture's size times the scale.
  virtual QSize GetImageSize(int scale) const;
  // The picture area of the cell.
  virtual QSize GetPictureSize(int scale) const;
  // The size the picture is painted in.
  virtual QSize GetPaintSize(int scale) const;
  // Where the picture lies inside the cell.
  virtual QPoint GetPictureOffset(int scale) const;
  // Prints the whole picture into the destination.
  virtual void Draw(QPainter* printer, const QRect& destination) const;
  // Paints the picture fitted into (x, y) and the paint size.
  virtual void DrawScaled(jv::RasterDC* dc, int x, int y, int scale) const;
  // Called by the grids before (true) and after (false) they paint captions.
  virtual void PrepareCaptionDC(jv::RasterDC* dc, bool before);
  // Sets the record's picture and clears its mask; its kind is the caller's.
  virtual void GetPictureRecord(PictureRecord* out) const;
  virtual QString GetCaption() const;

  CImage* GetPicture() const { return m_picture; }
  int GetScale() const { return m_scale; }
  const LOGFONTA* GetCaptionFont() const { return m_captionFont; }

 private:
  void LoadPicture(bool fromResource, const QString& source);

  CImage* m_picture = nullptr;
  bool m_ownsPicture = true;
  int m_scale = 1;
  const LOGFONTA* m_captionFont = nullptr;
};

// Widens a cell by half for its caption and heightens it by two lines of the shared caption
// font, which is made from `font` with its height times the scale (less 35 % above scale 1)
// and made again only when the scale changes. Returns the new height.
JVWSSHARED_EXPORT int AddCaptionToCellSize(QSize* size, int scale, const LOGFONTA* font);

// The shared caption font as AddCaptionToCellSize last made it.
JVWSSHARED_EXPORT const QFont& GetCaptionFont();
