// The hatch of the desk's accessory mode: bitmap 135 of the desk program, an 8 × 8
// checkerboard, ANDed over an area so that everything under it looks switched off.
#pragma once

#include <QPoint>
#include <QRect>

#include "RasterDC.h"

class QWidget;

// The checkerboard of bitmap 135 (rows 0x55 and 0xAA when the bitmap is missing).
jv::Pattern8 DeskHatchPattern();
// Hatches the rectangle of the context, or its whole image for an empty rectangle, with the
// pattern aligned to the context's brush origin.
void DimRect(jv::RasterDC* dc, const QRect& rect);
// Hatches a window's painting: the pattern is shifted by a row when the window's x and y in
// its parent differ by an odd number, so the hatch runs on across the desk and its windows.
void DimWindow(const QWidget* window, jv::RasterDC* dc, const QRect& rect);
