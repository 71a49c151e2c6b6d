// Drawing and printing of CDDB pictures.
#include <QPainter>
#include <new>

#include "CDDB.h"
#include "MulDiv.h"

bool CDDB::Draw(jv::RasterDC* target, QPoint point, uint32_t rop) {
  return Draw(target, point, ComputeSize(), QPoint(0, 0), rop);
}

// The point and rectangle overloads end here, so the check for a missing bitmap is made in one
// place; pixels are copied one to one.
bool CDDB::Draw(jv::RasterDC* target, QPoint destination, QSize size, QPoint source, uint32_t rop) {
  if (m_bitmap.isNull()) return false;
  jv::RasterDC picture(&m_bitmap);
  return target->BitBlt(destination.x(), destination.y(), size.width(), size.height(), &picture,
                        source.x(), source.y(), rop);
}

bool CDDB::Draw(jv::RasterDC* target, const QRect& rect, uint32_t rop, unsigned flags) {
  const QSize size = ComputeSize();
  QPoint at = rect.topLeft();
  if (flags & kDrawCentered) {
    // Half the leftover space goes to each side: a picture 40 wide in a rectangle 100 wide moves
    // right by 30, one 140 wide moves left by 20 and sticks out on both sides.
    at += QPoint((rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2);
  }
  return Draw(target, at, rop);
}

bool CDDB::DrawStretched(jv::RasterDC* target, const QRect& rect, uint32_t rop, unsigned flags) {
  if (m_bitmap.isNull()) return false;
  const int cx = m_bitmap.width(), cy = m_bitmap.height();
  const int w = rect.width(), h = rect.height();
  QRect into = rect;
  if (flags & kDrawKeepProportions) {
    // Cross-multiplying compares the proportions without rounding, in 64 bits so that the products
    // cannot overflow. A 200 × 100 picture in a 100 × 100 rectangle gives 20000 > 10000, so the
    // width stays and the height becomes 50.
    const int64_t picture = int64_t(cx) * h, space = int64_t(w) * cy;  // cx/cy against w/h
    if (picture > space) into.setHeight(jv::MulDiv(w, cy, cx));
    if (picture < space) into.setWidth(jv::MulDiv(h, cx, cy));
  }
  if (flags & kDrawCentered) into.translate((w - into.width()) / 2, (h - into.height()) / 2);
  jv::RasterDC picture(&m_bitmap);
  return target->StretchBlt(into.x(), into.y(), into.width(), into.height(), &picture, 0, 0, cx, cy,
                            rop);
}

bool CDDB::Print(QPainter* printer, const QRect& destination, const QRect& source, uint32_t,
                 bool mirror, bool upsideDown) const {
  // Printing nothing counts as success, even for a picture without a bitmap.
  if (destination.isEmpty() || source.isEmpty()) return true;
  if (m_bitmap.isNull()) return false;
  try {
    QImage part = m_bitmap.copy(source).mirrored(mirror, upsideDown);
    if (part.isNull()) return false;
    // Only the copy gets the palette's colours: its pixel indices stay as they are and m_bitmap is
    // not touched.
    if (const jv::Palette* desk = GetThePalette(); desk && desk->IsCreated()) {
      part.setColorTable(desk->ColorTable());
    }
    printer->drawImage(QRectF(destination), part);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
