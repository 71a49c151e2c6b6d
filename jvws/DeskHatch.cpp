/*
 * Supplies the hatch pattern and lays it over areas or windows.
 */
#include "DeskHatch.h"

#include <QWidget>

#include "CGridWnd.h"
#include "DimmingPattern.h"
#include "Resources.h"

namespace {

constexpr int kHatchBitmapId = 135;

}  // namespace

jv::Pattern8 DeskHatchPattern() {
  // Loaded on the first call and kept, so later paints do not read the bitmap again.
  static const jv::Pattern8 pattern = [] {
    const QString path =
        jv::Resources::findIn(QStringLiteral("Joyvale"), QStringLiteral("BITMAP"), kHatchBitmapId);
    return jv::ReadPattern8(path).value_or(CGridWnd::kCheckerboard);
  }();
  return pattern;
}

void DimRect(jv::RasterDC* dc, const QRect& rect) {
  jv::HatchArea(dc, rect, QPoint(0, 0), DeskHatchPattern());
}

void DimWindow(const QWidget* window, jv::RasterDC* dc, const QRect& rect) {
  const QPoint at = window->pos();
  // A window at (5, 2) differs by 3 and is shifted. Testing for non-zero also covers negative
  // differences, where the remainder is -1.
  jv::HatchArea(dc, rect, (at.x() - at.y()) % 2 != 0 ? QPoint(0, 1) : QPoint(0, 0),
                DeskHatchPattern());
}
