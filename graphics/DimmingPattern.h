// The pattern that dims pictures and the desk: bitmap 130 of the graphics library, an 8 × 8
// monochrome checkerboard whose rows are alternately 0x55 and 0xAA. It is found as the
// application finds resources, so a theme or the program may give its own: the current
// resource module first, then the program's lookup chain, then this library's own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

#include "RasterDC.h"

namespace jv {

// Resource type and id of the dimming bitmap.
inline constexpr const char* kDimmingBitmapType = "BITMAP";
inline constexpr int kDimmingBitmapId = 130;

// The bitmap's rows as a pattern brush's: a 1 bit for a light pixel (the background colour), 0
// for a dark one; a bitmap smaller than 8 × 8 repeats. A bitmap that does not read is passed
// by for the next one found; with none at all nothing is dimmed (every bit 1).
Pattern8 DimmingPattern();

// The pattern of a monochrome bitmap file or resource; none for one that does not read.
std::optional<Pattern8> ReadPattern8(const QString& path);

// ANDs a pattern over a rectangle of the context (its whole image for an empty rectangle): the
// pattern's 0 bits turn black, the rest stays. The pattern's top-left pixel lies at
// `brushOrigin` in the context's coordinates, so hatches drawn apart line up.
void HatchArea(RasterDC* dc, const QRect& rect, QPoint brushOrigin, const Pattern8& pattern);

}  // namespace jv
