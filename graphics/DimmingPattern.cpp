/*
 * Turns a small bitmap into an 8 × 8 bit pattern and darkens part of a context with it.
 * DimmingPattern takes the first readable bitmap of three lookups; HatchArea paints the pattern on
 * a temporary monochrome image and ANDs that onto the target.
 */
#include "DimmingPattern.h"

#include <QImage>
#include <optional>

#include "CImageDC.h"
#include "ResourceModule.h"
#include "Resources.h"

namespace jv {
namespace {

// The module name of this library's own resources.
const char* const kLibraryModule = "JVGRPHCS";

}  // namespace

std::optional<Pattern8> ReadPattern8(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QImage bitmap(path);
  if (bitmap.isNull()) return std::nullopt;
  Pattern8 rows{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The leftmost pixel goes to the top bit: a light pixel at x = 2 sets 0x20.
      if (qGray(bitmap.pixel(x % bitmap.width(), y % bitmap.height())) >= 128) {
        rows[size_t(y)] |= uint8_t(0x80 >> x);
      }
    }
  }
  return rows;
}

Pattern8 DimmingPattern() {
  const QString type = QString::fromLatin1(kDimmingBitmapType);
  for (const QString& path :
       {Resources::findIn(CurrentResourceModule(), type, kDimmingBitmapId),
        Resources::find(type, kDimmingBitmapId),
        Resources::findIn(QString::fromLatin1(kLibraryModule), type, kDimmingBitmapId)}) {
    if (std::optional<Pattern8> rows = ReadPattern8(path)) return *rows;
  }
  Pattern8 none;
  none.fill(0xFF);
  return none;
}

void HatchArea(RasterDC* dc, const QRect& rect, QPoint brushOrigin, const Pattern8& pattern) {
  const QRect area = rect.isEmpty() ? dc->GetClipBox() : rect;
  if (area.isEmpty()) return;
  QImage cover(area.size(), QImage::Format_Mono);
  cover.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  CImageDC coverDC(&cover);
  // The cover starts at the area's corner, so the origin shifts with it: origin (0, 0) and an area
  // at (3, 5) give (-3, -5).
  coverDC.SetBrushOrg(brushOrigin - area.topLeft());
  coverDC.FillPattern(QRect(QPoint(0, 0), area.size()), pattern);
  dc->BitBlt(area.x(), area.y(), area.width(), area.height(), &coverDC, 0, 0, SRCAND);
}

}  // namespace jv
