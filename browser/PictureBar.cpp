/*
 * Holds a bar's background, a working copy and the image last taken from that copy. Drawing
 * changes the working copy, and Refresh then takes a new image and schedules the paint.
 */
#include "PictureBar.h"

#include <QPaintEvent>
#include <QPainter>

#include "BrowserPalette.h"

namespace jv {
namespace {

constexpr int kPatternPicture = 154;

}  // namespace

PictureBar::PictureBar(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the widget first, so paintEvent has to cover the whole exposed area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  CDIB pattern;
  if (pattern.LoadResource(kPatternPicture)) {
    pattern.MapColorsToPalette(browserPalette());
    pattern_ = QBrush(pattern.Image());
  } else {
    pattern_ = QBrush(QColor(192, 192, 192));
  }
}

bool PictureBar::SetBackground(int id) {
  if (!background_.LoadResource(id)) return false;
  background_.MapColorsToPalette(browserPalette());
  offScreen_ = background_;
  shown_ = offScreen_.Image();
  return true;
}

void PictureBar::Refresh(const QRect& area) {
  shown_ = offScreen_.Image();
  update(area);
}

void PictureBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Until a background has loaded, the image is empty and the pattern fills everything.
  const QRegion rest = QRegion(event->rect()) - QRect(QPoint(0, 0), shown_.size());
  for (const QRect& part : rest) painter.fillRect(part, pattern_);
  painter.drawImage(0, 0, shown_);
}

}  // namespace jv
