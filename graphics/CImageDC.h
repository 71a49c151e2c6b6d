// A memory drawing context over a bitmap. Opening one asks the application for the desk
// palette (the desk palette request); the derived off-screen contexts also keep the
// rectangle they paint.
#pragma once

#include <QImage>
#include <QRect>

#include "RasterDC.h"

class DBdc;

class CImageDC : public jv::RasterDC {
 public:
  CImageDC() = default;
  // A context drawing on `bitmap`; an empty one when there is no bitmap.
  explicit CImageDC(QImage* bitmap);

  // Makes `target` draw on this context, with this context's rectangle as paint rectangle.
  void FillDBdc(DBdc* target);

 protected:
  void Open(QImage* bitmap);

  QRect m_rect;  // the paint rectangle of the derived contexts
};
