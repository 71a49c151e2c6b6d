/*
 * Paints the loading meter with plain rectangles. setProgress stores a segment count and schedules
 * a repaint only if it differs; paintEvent draws from that count alone.
 */
#include "ProgressMeter.h"

#include <QPainter>
#include <algorithm>

#include "MulDiv.h"

namespace jv {

int meterSegments(int progress, int maximum, int maxSegments) {
  if (progress < 0 || maximum <= 0) return 0;
  return MulDiv(std::min(progress, maximum), maxSegments, maximum);
}

ProgressMeter::ProgressMeter(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
}

QSize ProgressMeter::sizeHint() const {
  return {265, 14};
}

void ProgressMeter::setProgress(int progress, int maximum) {
  int segments = meterSegments(progress, maximum, kMaxSegments);
  if (segments == segments_) return;
  segments_ = segments;
  update();
}

void ProgressMeter::paintEvent(QPaintEvent*) {
  // With no segments not even the ends are drawn, so a progress of 0 looks like a cleared meter.
  if (segments_ == 0) return;
  QPainter painter(this);
  const QColor ends(0, 0, 128), segment(0, 204, 102);
  painter.fillRect(0, 0, kEndWidth, height(), ends);
  for (int i = 0; i < segments_; ++i)
    painter.fillRect(kEndWidth + i * kSegmentWidth + 1, 2, kSegmentWidth - 2, height() - 4,
                     segment);
  // The right end follows the last segment: with 10 shown it starts at 6 + 80 = 86.
  painter.fillRect(kEndWidth + segments_ * kSegmentWidth, 0, kEndWidth, height(), ends);
}

}  // namespace jv
