// A picture placed at a position, with a transparent colour: the index of its top-left pixel.
// Sprites are the browser's buttons and the pieces of its loading meter.
#pragma once

#include <QPoint>
#include <QRect>

#include "CDIB.h"

namespace jv {

class CSprite : public CDIB {
 public:
  // As the picture's, then takes the transparent colour.
  bool LoadResource(int id);
  void MapColorsToPalette(std::span<const Rgb> palette);

  void SetPosition(int x, int y) { at_ = {x, y}; }
  QRect GetRect() const { return {at_, QSize(Width(), Height())}; }
  uint8_t TransparentIndex() const { return transparent_; }
  // Whether `point` falls on a pixel of the picture that is not transparent.
  bool HitTest(QPoint point) const;
  // Copies what is not transparent into `target` where it meets `clip`.
  void Render(CDIB& target, const QRect& clip) const;

 private:
  void TakeTransparentColor();

  QPoint at_;
  uint8_t transparent_ = 0;
};

}  // namespace jv
