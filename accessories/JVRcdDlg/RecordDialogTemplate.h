// The recording dialog's template 129: its size and its controls' places in dialog units of
// the template's font ("MS Sans Serif" 8, whose base units are 6 × 13 pixels), and those
// places in pixels at a display scale.
#pragma once

#include <QRect>
#include <QSize>

namespace jv::record {

enum ControlId : int {
  kSavePlace = 1,
  kCancelPlace = 2,
  kTitle = 1000,
  kRecordPlace = 1001,
  kStopPlace = 1002,
  kPlayPlace = 1003,
  kTimeBarPlace = 1004,
  kBackgroundArea = 1005,
};

// A rectangle in dialog units in pixels: x × 6 / 4 and y × 13 / 8, rounded, times the scale.
QRect DialogUnitsToPixels(const QRect& units, int scale);
// The dialog's client size in pixels.
QSize DialogSize(int scale);
// The place of control `id` in pixels; an empty rectangle for an id the template lacks.
QRect ControlRect(int id, int scale);

}  // namespace jv::record
