/*
 * The image-context constructor delegates with a null context, then lets FillDBdc complete the
 * target.
 */
#include "DBdc.h"

#include "CImageDC.h"
#include "GraphicsSettings.h"

// savedOrigin_ copies origin_, which must stay declared before it to be initialised first.
DBdc::DBdc(jv::RasterDC* dc, QWidget* window, const QPoint* origin, float scale)
    : origin_(origin ? *origin : QPoint(0, 0)),
      scale_(jv::EffectiveScale(scale)),
      dc_(dc),
      window_(window),
      savedOrigin_(origin_),
      rect_(dc ? dc->GetClipBox() : QRect()) {}

DBdc::DBdc(CImageDC& dc, QWidget* window, const QPoint* origin, float scale)
    : DBdc(nullptr, window, origin, scale) {
  dc.FillDBdc(this);
}
