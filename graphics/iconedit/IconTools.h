// The icon editor's drawing operations on an 8-bit picture (QImage::Format_Indexed8), by
// palette index. Pixels outside the picture are never written: a stroke that leaves the
// picture is clipped to it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace jv::iconedit {

// The cell of the pointer at `pixel` in a grid of `cell`-pixel squares: floor division, so
// that a point left of or above the grid falls outside the picture rather than on cell 0.
QPoint PointerCell(QPoint pixel, int cell);

bool Contains(const QImage& picture, QPoint cell);

// Sets every pixel of the line from `from` to `to`, both ends included.
void DrawLine(QImage& picture, QPoint from, QPoint to, uchar index);
// The 3 × 3 square centred on `cell`.
void EraseSquare(QImage& picture, QPoint cell, uchar index);
// Fills the 4-connected area of the seed's index with `index`; false when there is nothing
// to change (seed outside, or already of that index).
bool FloodFill(QImage& picture, QPoint seed, uchar index);
void FillAll(QImage& picture, uchar index);
// Copies `from`'s pixels onto `picture` with their corner at `at`, clipped.
void CopyOnto(QImage& picture, const QImage& from, QPoint at);
// `picture` becomes `background` with `moved` copied onto it shifted by `shift`.
void ShiftPicture(QImage& picture, const QImage& moved, QPoint shift, uchar background);

// The rectangle spanned by two cells, both included.
QRect CellSpan(QPoint a, QPoint b);

}  // namespace jv::iconedit
