#include "DeskHatch.h"

#include <QWidget>

#include "CGridWnd.h"
#include "CImageDC.h"
#include "DimmingPattern.h"
#include "Resources.h"

namespace {

constexpr int kHatchBitmapId = 135;

void hatch(jv::RasterDC* dc, const QRect& rect, QPoint brushOrigin) {
  const QRect area = rect.isEmpty() ? dc->GetClipBox() : rect;
  if (area.isEmpty()) return;
  QImage cover(area.size(), QImage::Format_Mono);
  cover.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  CImageDC coverDC(&cover);
  coverDC.SetBrushOrg(brushOrigin - area.topLeft());
  coverDC.FillPattern(QRect(QPoint(0, 0), area.size()), DeskHatchPattern());
  dc->BitBlt(area.x(), area.y(), area.width(), area.height(), &coverDC, 0, 0, jv::SRCAND);
}

}  // namespace

jv::Pattern8 DeskHatchPattern() {
  static const jv::Pattern8 pattern = [] {
    const QString path =
        jv::Resources::findIn(QStringLiteral("Joyvale"), QStringLiteral("BITMAP"), kHatchBitmapId);
    return jv::ReadPattern8(path).value_or(CGridWnd::kCheckerboard);
  }();
  return pattern;
}

void DimRect(jv::RasterDC* dc, const QRect& rect) {
  hatch(dc, rect, QPoint(0, 0));
}

void DimWindow(const QWidget* window, jv::RasterDC* dc, const QRect& rect) {
  const QPoint at = window->pos();
  hatch(dc, rect, (at.x() - at.y()) % 2 != 0 ? QPoint(0, 1) : QPoint(0, 0));
}
