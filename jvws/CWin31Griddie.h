// A minimised program's tile on the desk's minimised shelf: the program's picture, its title
// and its X11 window.
#pragma once

#include "CJoyvaleObject.h"

// The desk tiles' picture area and where it lies in the cell.
QSize TilePictureSize(int scale);
QPoint TilePictureOffset(int scale);

class CWin31Griddie : public CJoyvaleObject {
 public:
  // The picture is not owned: the desk deletes it with the tile.
  CWin31Griddie(CImage* picture, const QString* title, quint32 window, int scale,
                const LOGFONTA* deskFont);

  QSize GetPictureSize(int scale) const override { return TilePictureSize(scale); }
  QPoint GetPictureOffset(int scale) const override { return TilePictureOffset(scale); }
  QString GetCaption() const override { return m_title; }
  virtual QSize GetCellSize(int scale, const LOGFONTA* font);
  quint32 GetWindow() const { return m_window; }

 private:
  QString m_title;
  quint32 m_window;
};
