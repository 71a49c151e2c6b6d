// The picture grid of the mail windows: the recipients or the messages, with white captions
// written on two lines below each cell and widened when they need it. Captions are plain text.
#pragma once

#include "CBitmapGridWnd.h"

class CMailGridWnd : public CBitmapGridWnd {
 public:
  CMailGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font,
               unsigned style);

  // The caption box of a cell for a text: two lines from 2 × scale below the cell, 10 × scale
  // wider on each side, widened evenly for a wider text.
  QRect CaptionBox(const QRect& cell, const QString& text, const QFontMetrics& metrics) const;
  // A caption with a blank and no line break breaks at its first blank.
  static QString CaptionLines(const QString& caption);

  bool DrawCaption(int cell, QImage* buffer, const QString& caption) override;
  bool DrawPressed(CImage* picture, jv::RasterDC* dc, const QRect& rect) override;
};
