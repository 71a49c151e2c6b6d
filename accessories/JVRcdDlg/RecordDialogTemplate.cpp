/*
 * Looks up controls in a fixed table of dialog-unit rectangles and turns them into pixels. Each
 * value is rounded at scale 1 and only then multiplied, so a layout at scale 2 is exactly twice
 * the one at scale 1.
 */
#include "RecordDialogTemplate.h"

#include <array>

#include "MulDiv.h"

namespace jv::record {
namespace {

constexpr QSize kDialogUnits(272, 187);
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

struct TemplateControl {
  int id;
  QRect units;
};

constexpr std::array<TemplateControl, 8> kControls = {{
    {kTitle, QRect(5, 20, 255, 30)},
    {kRecordPlace, QRect(35, 80, 35, 40)},
    {kStopPlace, QRect(95, 80, 35, 40)},
    {kPlayPlace, QRect(151, 80, 35, 40)},
    {kSavePlace, QRect(201, 75, 40, 15)},
    {kCancelPlace, QRect(201, 95, 40, 15)},
    {kTimeBarPlace, QRect(35, 130, 205, 20)},
    {kBackgroundArea, QRect(0, 0, 270, 185)},
}};

int ToPixelsX(int units) {
  return MulDiv(units, kBaseUnitX, 4);
}

int ToPixelsY(int units) {
  return MulDiv(units, kBaseUnitY, 8);
}

}  // namespace

// A height of 15 units is 24.375 pixels, rounded to 24, and so 48 at scale 2, where rounding last
// would give 49.
QRect DialogUnitsToPixels(const QRect& units, int scale) {
  return QRect(ToPixelsX(units.x()) * scale, ToPixelsY(units.y()) * scale,
               ToPixelsX(units.width()) * scale, ToPixelsY(units.height()) * scale);
}

QSize DialogSize(int scale) {
  return QSize(ToPixelsX(kDialogUnits.width()) * scale, ToPixelsY(kDialogUnits.height()) * scale);
}

QRect ControlRect(int id, int scale) {
  for (const TemplateControl& control : kControls) {
    if (control.id == id) return DialogUnitsToPixels(control.units, scale);
  }
  return {};
}

}  // namespace jv::record
