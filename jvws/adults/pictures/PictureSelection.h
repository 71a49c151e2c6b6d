// The arithmetic of the picture import: the part of a picture the adult selects, and the
// pages of the chooser's grid.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace jv::pictures {

enum SelectionMode : int {
  kFixedBox = 0,         // a box of the target's size that the adult moves
  kFreeBox = 1,          // a rectangle the adult spans
  kProportionalBox = 2,  // a spanned rectangle that keeps the target's proportions
};

// The selection (in picture pixels, never outside the picture) for the pointer at `point`,
// from `anchor` where the drag began, on a picture of `picture` with a target of `box`.
// A fixed box larger than the picture is cut to the picture.
QRect SelectionFor(int mode, QPoint anchor, QPoint point, QSize picture, QSize box);

// The chooser's pages: `perPage` pictures a page, a partly filled last page counting.
int PageCount(int count, int perPage);

}  // namespace jv::pictures
