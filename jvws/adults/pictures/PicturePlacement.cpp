/*
 * Draws true-colour images onto an 8-bit picture by writing palette indices straight into its
 * rows. Both public functions build a matcher from the picture's own table, force the source
 * pixels to full alpha and store the nearest index, so the picture's size and table stay as they
 * were. The picture must already be 8-bit with a colour table.
 */
#include "PicturePlacement.h"

#include <vector>

#include "ColorMatcher.h"
#include "EditorColours.h"
#include "IconTools.h"

namespace jv::pictures {
namespace {

// Nearest colours of the picture's table; the transparent entry never matches.
jv::ColorMatcher MatcherFor(const QImage& picture) {
  const QList<QRgb> colours = picture.colorTable();
  std::vector<jv::Rgb> table(colours.begin(), colours.end());
  const size_t transparent = size_t(jv::iconedit::kTransparentIndex);
  // Entry 10 is overwritten with a copy of entry 0 rather than removed, so the matcher's indices
  // stay in step with the picture's table.
  if (table.size() > transparent) table[transparent] = table[0];
  return jv::ColorMatcher(std::move(table));
}

}  // namespace

void PlaceIcon(QImage& picture, const QImage& icon) {
  jv::iconedit::FillAll(picture, uchar(jv::iconedit::kTransparentIndex));
  jv::ColorMatcher matcher = MatcherFor(picture);
  const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
  // A 32 × 32 icon on a 48 × 48 picture starts at 24 − 16 = 8. An icon larger than the picture
  // gives a negative start, and the bounds check below drops what sticks out.
  const QPoint at(picture.width() / 2 - argb.width() / 2, picture.height() / 2 - argb.height() / 2);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      const QPoint p = at + QPoint(x, y);
      // Alpha is all or nothing here: 128 and more is drawn in full, less leaves the transparent
      // index from the fill.
      if (qAlpha(row[x]) >= 128 && jv::iconedit::Contains(picture, p)) {
        picture.scanLine(p.y())[p.x()] = matcher.nearest(row[x] | 0xFF000000u);
      }
    }
  }
}

void StretchOnto(QImage& picture, const QImage& source, const QRect& selection) {
  const QRect from = selection.intersected(source.rect());
  if (from.isEmpty() || picture.isNull()) return;
  jv::ColorMatcher matcher = MatcherFor(picture);
  for (int y = 0; y < picture.height(); ++y) {
    // The product is 64-bit so large sides cannot overflow it. With 48 rows and a selection of 10
    // rows from 45, row 47 reads 45 + 470 / 48 = 54, the selection's last row.
    const int sy = from.top() + int(qint64(y) * from.height() / picture.height());
    uchar* out = picture.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      const int sx = from.left() + int(qint64(x) * from.width() / picture.width());
      out[x] = matcher.nearest(source.pixel(sx, sy) | 0xFF000000u);
    }
  }
}

}  // namespace jv::pictures
