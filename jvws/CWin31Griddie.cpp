/*
 * Gives a tile its fixed 32 by 32 picture area, indented by 8, both times the scale.
 */
#include "CWin31Griddie.h"

QSize TilePictureSize(int scale) {
  return QSize(32 * scale, 32 * scale);
}

QPoint TilePictureOffset(int scale) {
  return QPoint(8 * scale, 0);
}

// A null title becomes an empty caption.
CWin31Griddie::CWin31Griddie(CImage* picture, const QString* title, quint32 window, int scale,
                             const LOGFONTA* deskFont)
    : CJoyvaleObject(picture, scale, deskFont, false),
      m_title(title ? *title : QString()),
      m_window(window) {}

QSize CWin31Griddie::GetCellSize(int scale, const LOGFONTA* font) {
  QSize size = TilePictureSize(scale);
  // Enlarges the bare picture size to make room for the caption.
  AddCaptionToCellSize(&size, scale, font);
  return size;
}
