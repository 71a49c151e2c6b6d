// How an imported icon or picture lands on the chooser's current picture (8-bit, on the
// desk palette): its colours take the nearest colours of the picture's table other than the
// transparent index 10, so only what was transparent stays so.
#pragma once

#include <QImage>
#include <QRect>

namespace jv::pictures {

// The picture becomes index 10 with the icon's opaque pixels drawn in its centre
// (at width / 2 − 16, height / 2 − 16 for a 32 × 32 icon).
void PlaceIcon(QImage& picture, const QImage& icon);
// The selection of `source` stretched over the whole picture, nearest pixel.
void StretchOnto(QImage& picture, const QImage& source, const QRect& selection);

}  // namespace jv::pictures
