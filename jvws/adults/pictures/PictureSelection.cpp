/*
 * Turns a drag into a rectangle: the pointer is first brought inside the picture, then the mode
 * decides between moving a box, spanning freely and shrinking the span to the target's
 * proportions.
 */
#include "PictureSelection.h"

#include <algorithm>

namespace jv::pictures {

QRect SelectionFor(int mode, QPoint anchor, QPoint point, QSize picture, QSize box) {
  // The far edge itself is allowed, so that a span can take in the last column: from 60 to 300 on
  // a width of 100 gives 40 pixels.
  const QPoint p(std::clamp(point.x(), 0, picture.width()),
                 std::clamp(point.y(), 0, picture.height()));
  if (mode == kFixedBox) {
    const QPoint corner(std::clamp(p.x(), 0, std::max(0, picture.width() - box.width())),
                        std::clamp(p.y(), 0, std::max(0, picture.height() - box.height())));
    return QRect(corner, box).intersected(QRect(QPoint(0, 0), picture));
  }
  const QRect spanned(QPoint(std::min(anchor.x(), p.x()), std::min(anchor.y(), p.y())),
                      QSize(std::abs(p.x() - anchor.x()), std::abs(p.y() - anchor.y())));
  // An empty target has no proportions and would divide by zero below.
  if (mode == kFreeBox || box.isEmpty()) return spanned;
  // The smaller ratio keeps the box within the span: 24 × 60 for a 48 × 48 target gives 0.5, so 24
  // × 24.
  const double ratio =
      std::min(double(spanned.width()) / box.width(), double(spanned.height()) / box.height());
  return QRect(spanned.topLeft(), QSize(int(box.width() * ratio), int(box.height() * ratio)));
}

int PageCount(int count, int perPage) {
  return perPage > 0 ? (count + perPage - 1) / perPage : 0;
}

}  // namespace jv::pictures
