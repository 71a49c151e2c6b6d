/*
 * Builds the brick pattern in an off-screen image and copies it to the context in one step.
 */
#include "TileBorderPattern.h"

#include <QPainter>

#include "CImageDC.h"
#include "Resources.h"

namespace {
constexpr int kBorderBitmapId = 199;
}

QList<int> BorderRowStarts(int tileWidth, int rows) {
  QList<int> starts;
  int start = 0;
  for (int row = 0; row < rows; ++row) {
    starts.append(start);
    start -= tileWidth / 2;
    // Width 32 gives 0, -16, 0, -16; the odd width 33 gives 0, -16, -32, 0, since half is rounded
    // down to 16.
    if (start <= -tileWidth) start = 0;
  }
  return starts;
}

QImage BorderPatternBitmap() {
  static const QImage bitmap(
      jv::Resources::findIn(QStringLiteral("Joyvale"), QStringLiteral("BITMAP"), kBorderBitmapId));
  return bitmap;
}

void TileBorderPattern(jv::RasterDC* dc, const QRect* rect, const QImage* bitmap) {
  if (!dc || !dc->IsValid()) return;
  const QImage tile = bitmap ? *bitmap : BorderPatternBitmap();
  const QSize area = rect ? rect->size() : dc->Image()->size();
  if (tile.isNull() || area.isEmpty()) return;
  const int w = tile.width(), h = tile.height();
  QImage memory(area, QImage::Format_RGB32);
  {
    // The block ends the painter before memoryDC uses the same image.
    QPainter painter(&memory);
    // The extra row covers a remainder: height 100 with tiles 30 high needs 4 rows, not 3.
    const QList<int> starts = BorderRowStarts(w, area.height() / h + 1);
    for (int row = 0; row < starts.size(); ++row) {
      for (int x = starts[row]; x <= area.width(); x += w) painter.drawImage(x, row * h, tile);
    }
  }
  CImageDC memoryDC(&memory);
  dc->BitBlt(0, 0, area.width(), area.height(), &memoryDC, 0, 0, jv::SRCCOPY);
}

void FillWithColour(jv::RasterDC* dc, jv::ColorRef colour) {
  if (!dc || !dc->IsValid()) return;
  dc->FillSolidRect(dc->GetClipBox(), colour);
}
