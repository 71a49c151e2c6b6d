/*
 * Sizes a shelf tile and draws its selection frame, measuring both the cell and the frame from the
 * same tile picture size.
 */
#include "CAppTabGriddie.h"

#include <QPainter>

#include "CWin31Griddie.h"

CAppTabGriddie::CAppTabGriddie(CImage* picture, const QString* title, CJVShortcut* item,
                               jv::ColorRef colour, int scale, const LOGFONTA* deskFont)
    : CJoyvaleObject(picture, scale, deskFont, false),
      m_title(title ? *title : QString()),
      m_item(item),
      m_colour(colour) {}

QSize CAppTabGriddie::GetPictureSize(int scale) const {
  return TilePictureSize(scale);
}

QPoint CAppTabGriddie::GetPictureOffset(int scale) const {
  return TilePictureOffset(scale);
}

QSize CAppTabGriddie::GetCellSize(int scale, const LOGFONTA* font) {
  QSize size = TilePictureSize(scale);
  AddCaptionToCellSize(&size, scale, font);
  return size + QSize(24, 24);
}

// The rect is filled in even without a target, so a caller can ask for the area alone. At scale 1
// a 32 × 32 picture grown by 6 on each side gives 44 × 44.
void CAppTabGriddie::DrawSelectionFrame(SelectionFrame* frame, bool on) {
  const QSize picture = TilePictureSize(GetScale());
  const int grow = int(frame->scale * 6.0f);
  frame->rect = QRect(frame->centre - QPoint(picture.width() / 2, picture.height() / 2), picture)
                    .adjusted(-grow, -grow, grow, grow);
  if (!frame->target) return;
  QPainter painter(frame->target);
  QPen pen(on ? QColor(255, 255, 0) : QColor(255, 0, 0), 3);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Inset so that the 3-pixel stroke, centred on the line, stays within frame->rect: 44 becomes
  // 41, and the stroke adds 3 back.
  painter.drawRect(frame->rect.adjusted(1, 1, -2, -2));
}
