// A desk item's tile on a shelf: its 32 × 32 picture (times the scale) and its title.
#pragma once

#include <QRect>

#include "CJoyvaleObject.h"
#include "RasterDC.h"

class CJVShortcut;

class CAppTabGriddie : public CJoyvaleObject {
 public:
  // What DrawSelectionFrame is given and gives back.
  struct SelectionFrame {
    QPoint centre;
    float scale = 1.0f;
    QImage* target = nullptr;
    QRect rect;  // out: the frame drawn
  };

  // The picture is not owned; the scale and the desk font are the application's.
  CAppTabGriddie(CImage* picture, const QString* title, CJVShortcut* item, jv::ColorRef colour,
                 int scale, const LOGFONTA* deskFont);

  QSize GetPictureSize(int scale) const override;
  QPoint GetPictureOffset(int scale) const override;
  QString GetCaption() const override { return m_title; }
  // The tile's cell: picture and two caption lines, with room for the selection frame.
  virtual QSize GetCellSize(int scale, const LOGFONTA* font);
  // A yellow (on) or red (off) frame 3 pixels wide around the picture centred on the point,
  // grown by 6 × the float scale.
  virtual void DrawSelectionFrame(SelectionFrame* frame, bool on);

  CJVShortcut* GetItem() const { return m_item; }
  jv::ColorRef GetColour() const { return m_colour; }

 private:
  QString m_title;
  CJVShortcut* m_item;
  jv::ColorRef m_colour;
};
