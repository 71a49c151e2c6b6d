/*
 * Adds a position and a transparent index to the picture. The index is an entry number, not a
 * colour, so it is taken again after a resource is loaded or the pixels are renumbered; HitTest
 * and Render compare pixels with it.
 */
#include "CSprite.h"

namespace jv {

bool CSprite::LoadResource(int id) {
  if (!CDIB::LoadResource(id)) return false;
  TakeTransparentColor();
  return true;
}

void CSprite::MapColorsToPalette(std::span<const Rgb> palette) {
  CDIB::MapColorsToPalette(palette);
  TakeTransparentColor();
}

void CSprite::TakeTransparentColor() {
  const uint8_t* corner = PixelAddress(0, 0);
  transparent_ = corner ? *corner : 0;
}

bool CSprite::HitTest(QPoint point) const {
  const uint8_t* pixel = PixelAddress(point.x() - at_.x(), point.y() - at_.y());
  return pixel && *pixel != transparent_;
}

void CSprite::Render(CDIB& target, const QRect& clip) const {
  const QRect area = GetRect() & clip;
  if (area.isEmpty()) return;
  // With the sprite at x = 10 and a clip starting at 14, copying starts at source column 4.
  CopyBits(target, area.x(), area.y(), area.width(), area.height(), area.x() - at_.x(),
           area.y() - at_.y(), transparent_);
}

}  // namespace jv
