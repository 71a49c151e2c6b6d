// The desk's border: bitmap 199 of the desk program tiled in courses like bricks, each row
// shifted half a tile left against the one above; and the plain colour fill beside it.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include "RasterDC.h"

// Where the rows of tiles `tileWidth` wide start: 0, then half a tile further left each row,
// back to 0 once a whole tile is reached.
QList<int> BorderRowStarts(int tileWidth, int rows);
// Bitmap 199; null when the program has none.
QImage BorderPatternBitmap();
// Paints the pattern over the rectangle's size at the context's (0, 0); a null rectangle means
// the whole image, a null bitmap bitmap 199.
void TileBorderPattern(jv::RasterDC* dc, const QRect* rect, const QImage* bitmap);
// Fills the whole image of the context with the colour.
void FillWithColour(jv::RasterDC* dc, jv::ColorRef colour);
