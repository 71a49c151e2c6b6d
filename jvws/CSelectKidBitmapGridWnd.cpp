/*
 * Draws the captions and the pressed state of a two-by-two grid of tiles. A caption passes from
 * CaptionBand through CaptionBox to DrawCaption, all in cell coordinates multiplied by m_scale.
 * The pressed look is prepared ahead: OnPressedCellChanged composes a new m_pressed from the
 * untouched m_pressedFrame and the tile's picture, and DrawPressed only stretches that finished
 * image into place.
 */
#include "CSelectKidBitmapGridWnd.h"

#include <QPainter>

#include "CJoyvaleObject.h"
#include "DeskModule.h"

CSelectKidBitmapGridWnd::CSelectKidBitmapGridWnd(CObList* items, int scale, const LOGFONTA* font)
    : CBitmapGridWnd(items, 2, 2, scale, font, GS_TWOROWS | GS_SELECTONCLICK),
      m_pressed(std::make_unique<CImage>(kPressedPicture, kDeskProgramModule)),
      m_pressedFrame(kPressedPicture, kDeskProgramModule) {
  m_pressed->Mask();
}

QRect CSelectKidBitmapGridWnd::CaptionBand(const QRect& cell) const {
  // QRect built from two points includes both corners, hence the two -1 terms. At scale 1 the band
  // covers x 10 to 145 and y 66 to 94 of the cell, 136 by 29 pixels.
  const int s = m_scale;
  return QRect(QPoint(cell.left() + 10 * s, cell.top() + 66 * s),
               QPoint(cell.left() + 146 * s - 1, cell.top() + 95 * s - 1));
}

QRect CSelectKidBitmapGridWnd::CaptionBox(const QRect& cell, const QString& caption,
                                          const QFontMetrics& metrics) const {
  const QRect band = CaptionBand(cell);
  const bool twoLines = caption.contains(QLatin1Char('\n'));
  const int lines = twoLines ? 2 : 1;
  const int height = metrics.height() * lines;
  // Room for two lines is centred in the band, and a single line then moves down half a line. With
  // a 29 pixel band and 12 pixel lines, two lines start at 2 and one line at 2 + 6 = 8.
  QRect box(
      band.left(),
      band.top() + (band.height() - metrics.height() * 2) / 2 + (2 - lines) * metrics.height() / 2,
      band.width(), height);
  const int needed =
      twoLines ? metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignCenter, caption).width()
               : metrics.horizontalAdvance(caption);
  if (needed > box.width()) {
    // Text wider than the band spreads to both sides, the odd pixel going right: 5 extra pixels
    // move the left edge by 2 and the right edge by 3.
    const int extra = needed - box.width();
    box.adjust(-(extra / 2), 0, extra - extra / 2, 0);
  }
  return box;
}

bool CSelectKidBitmapGridWnd::DrawCaption(int cell, QImage* buffer, const QString& caption) {
  if (cell < 0 || cell >= CellRects().size()) return true;
  QPainter painter(buffer);
  painter.setFont(CaptionFont());
  painter.setPen(m_captionColour);
  const QRect box = CaptionBox(CellRects()[cell], caption, painter.fontMetrics());
  const int flags =
      caption.contains(QLatin1Char('\n')) ? Qt::AlignHCenter | Qt::TextWordWrap : Qt::AlignCenter;
  painter.drawText(box, flags, caption);
  return true;
}

bool CSelectKidBitmapGridWnd::DrawPressed(CImage*, jv::RasterDC* dc, const QRect& rect) {
  // The picture passed in is ignored, since m_pressed already contains it.
  if (m_pressed && m_pressed->IsLoaded()) m_pressed->SimpleStretchPaint(dc, rect);
  return true;
}

void CSelectKidBitmapGridWnd::OnPressedCellChanged() {
  if (!m_pressedFrame.IsLoaded()) return;
  // Works on a copy, so the previous child's picture never stays in the loaded frame. With no
  // pressed cell, or a picture that is not 8-bit indexed, the plain frame is used.
  QImage frame = m_pressedFrame.Bitmap().copy();
  CJoyvaleObject* tile = m_pressedCell >= 0 ? ItemAt(m_pressedCell) : nullptr;
  CImage* picture = tile ? tile->GetPicture() : nullptr;
  if (picture && picture->IsLoaded() && frame.format() == QImage::Format_Indexed8 &&
      picture->Bitmap().format() == QImage::Format_Indexed8) {
    const QImage& from = picture->Bitmap();
    for (int y = kPictureWindow.top(); y <= kPictureWindow.bottom(); ++y) {
      if (y >= from.height() || y >= frame.height()) break;
      for (int x = kPictureWindow.left(); x <= kPictureWindow.right(); ++x) {
        // Copies palette indexes, not colours, at the same coordinates in both images, so the
        // frame's colour table decides how they look.
        if (x < from.width() && x < frame.width()) frame.setPixel(x, y, from.pixelIndex(x, y));
      }
    }
  }
  m_pressed = std::make_unique<CImage>(frame);
  m_pressed->Mask();
}
