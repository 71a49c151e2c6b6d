// The grid of children's tiles on the selection screen: two by two, captions written in a band
// of the tile's frame, and a pressed tile drawn as the pressed-frame picture holding that
// child's picture.
#pragma once

#include <memory>

#include "CBitmapGridWnd.h"
#include "CImage.h"

class CSelectKidBitmapGridWnd : public CBitmapGridWnd {
 public:
  // The pressed-frame picture and where a child's picture sits in a tile.
  static constexpr unsigned kPressedPicture = 1072;
  static constexpr QRect kPictureWindow = QRect(55, 12, 48, 48);

  CSelectKidBitmapGridWnd(CObList* items, int scale, const LOGFONTA* font);

  // The caption's band of a cell, before it is narrowed to one line or widened to the text.
  QRect CaptionBand(const QRect& cell) const;
  // Where the caption is written in a cell.
  QRect CaptionBox(const QRect& cell, const QString& caption, const QFontMetrics& metrics) const;

  bool DrawCaption(int cell, QImage* buffer, const QString& caption) override;
  bool DrawPressed(CImage* picture, jv::RasterDC* dc, const QRect& rect) override;
  void OnPressedCellChanged() override;

 private:
  std::unique_ptr<CImage> m_pressed;
  CImage m_pressedFrame;  // as loaded, before a child's picture goes in
};
