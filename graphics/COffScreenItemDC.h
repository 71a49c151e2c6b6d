// Double-buffered drawing of a picture button (internal to the library): an off-screen image
// like the item's context, over the button's client rectangle, copied back to the item's
// context when it goes away.
#pragma once

#include <QImage>

#include "CImageDC.h"

class QWidget;

class COffScreenItemDC : public CImageDC {
 public:
  COffScreenItemDC(const QWidget& button, jv::RasterDC& itemDC);
  ~COffScreenItemDC();

 private:
  jv::RasterDC& m_itemDC;
  QImage m_offscreen;
};
