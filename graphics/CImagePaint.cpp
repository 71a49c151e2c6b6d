// Painting and masking of CImage pictures.
#include "CImage.h"
#include "CImageDC.h"
#include "DBdc.h"
#include "DimmingPattern.h"

namespace {

// A rectangle from its left, top, right and bottom edges (right and bottom outside).
QRect edges(int left, int top, int right, int bottom) {
  // Built from a size because QRect's two-point constructor counts the second corner as inside:
  // edges 0 and 10 must give a width of 10, not 11.
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// Index 0 is black and index 1 white, which HitMask relies on. The pixels start undefined, so
// callers have to fill the whole image.
QImage monochrome(QSize size) {
  QImage image(size, QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return image;
}

}  // namespace

QRect CImage::ScaleRect(QPoint origin, QPoint point, float scale) {
  const int step = scale >= 1.0f ? int(scale) : 1;
  const QPoint d = point - origin;
  // Steps back from the point to the start of its cell. With origin 10, point 25 and scale 4 the
  // distance is 15, the remainder 3, and the cell runs from 22 to 26.
  const int left = origin.x() + d.x() - d.x() % step;
  const int top = origin.y() + d.y() - d.y() % step;
  return edges(left, top, left + step, top + step);
}

void CImage::Paint(DBdc& target, bool dimmed) {
  jv::RasterDC* dc = target.Dc();
  const QRect& paint = target.GetRect();
  if (!m_loaded || !dc || paint.isEmpty()) return;
  const QPoint o = target.Origin();
  const float s = target.Scale();

  const QRect picture =
      edges(o.x(), o.y(), int(o.x() + m_size.width() * s), int(o.y() + m_size.height() * s));
  // Joins the cells under both corners of the paint rectangle, then clips to the picture, so that
  // scaled pixels are redrawn whole. With origin 0, scale 2 and a paint rectangle from 3 to 7, the
  // cells 2–4 and 6–8 give a cover from 2 to 8, and the source below starts at pixel 1 and is 3
  // wide.
  const QRect cover =
      (ScaleRect(o, paint.topLeft(), s) |
       ScaleRect(o, QPoint(paint.x() + paint.width(), paint.y() + paint.height()), s)) &
      picture;
  if (cover.isEmpty()) return;
  const QRect source(int((cover.x() - o.x()) / s), int((cover.y() - o.y()) / s),
                     int(cover.width() / s), int(cover.height() / s));

  CImageDC pictureDC(&Bitmap());
  const auto blit = [&cover, &source](jv::RasterDC* to, const jv::RasterDC* from, uint32_t rop) {
    to->StretchBlt(cover.x(), cover.y(), cover.width(), cover.height(), from, source.x(),
                   source.y(), source.width(), source.height(), rop);
  };
  std::unique_ptr<CImageDC> maskDC;
  if (m_mask) {
    maskDC = std::make_unique<CImageDC>(&m_mask->Bitmap());
    // The mask is white where the picture is transparent, so AND keeps the target there and
    // blackens the rest. OR then adds the picture, which is black in its transparent parts. The
    // order matters: AND last would erase the picture just drawn.
    blit(dc, maskDC.get(), jv::SRCAND);
    blit(dc, &pictureDC, jv::SRCPAINT);
  } else {
    blit(dc, &pictureDC, jv::SRCCOPY);
  }
  if (!dimmed) return;

  // The checkerboard stays fixed to the target's coordinates wherever the cover starts.
  QImage work = monochrome(cover.size());
  CImageDC workDC(&work);
  // Squares alternate with the parity of x + y, which is also that of x − y. A cover starting at
  // (3, 2) is odd, so the pattern shifts by one row; comparing with 0 also handles a negative
  // remainder of −1.
  workDC.SetBrushOrg((cover.x() - cover.y()) % 2 != 0 ? QPoint(0, 1) : QPoint(0, 0));
  workDC.FillPattern(QRect(QPoint(0, 0), cover.size()), jv::DimmingPattern());
  if (maskDC) {  // transparent parts stay untouched
    // OR turns the transparent parts of the pattern white, and the final AND with white changes
    // nothing.
    workDC.StretchBlt(0, 0, cover.width(), cover.height(), maskDC.get(), source.x(), source.y(),
                      source.width(), source.height(), jv::SRCPAINT);
  }
  dc->BitBlt(cover.x(), cover.y(), cover.width(), cover.height(), &workDC, 0, 0, jv::SRCAND);
}

void CImage::PaintCentered(DBdc& target, bool dimmed) {
  // The origin is moved only for the call to Paint and put back afterwards, even when Paint
  // returns early. Whatever the target held as its saved origin is overwritten.
  target.SetSavedOrigin(target.Origin());
  const float s = target.Scale();
  target.point(target.Origin() - QPoint(int(m_size.width() * s / 2), int(m_size.height() * s / 2)));
  Paint(target, dimmed);
  target.point(target.SavedOrigin());
}

void CImage::SimpleStretchPaint(jv::RasterDC* dc, const QRect& rect) {
  if (rect.isEmpty() || !m_loaded) return;
  const unsigned fit = kDrawKeepProportions | kDrawCentered;
  if (m_mask) {
    // Mask and picture have the same size and use the same fit, so both land on the same
    // rectangle; again the mask goes first.
    m_mask->DrawStretched(dc, rect, jv::SRCAND, fit);
    DrawStretched(dc, rect, jv::SRCPAINT, fit);
  } else {
    DrawStretched(dc, rect, jv::SRCCOPY, fit);
  }
}

void CImage::SimpleCenteredPaint(jv::RasterDC* dc, const QRect& rect) {
  if (rect.isEmpty()) return;
  // A rectangle of exactly the picture's size makes the stretch one to one. It is not clipped to
  // `rect`, so a larger picture extends beyond it on both sides.
  SimpleStretchPaint(
      dc, QRect(rect.x() + (rect.width() - m_size.width()) / 2,
                rect.y() + (rect.height() - m_size.height()) / 2, m_size.width(), m_size.height()));
}

// Expects an unmasked picture. In a masked one the transparent pixels are already black, so a
// second call would not find their colour again; UnMask has to come first.
void CImage::Mask(jv::ColorRef transparent) {
  DeleteMask();
  if (!m_loaded) return;
  auto mask = std::make_unique<CDDB>();
  mask->Bitmap() = monochrome(m_size);
  if (mask->Bitmap().isNull()) return;
  {
    CImageDC pictureDC(&Bitmap());
    CImageDC maskDC(&mask->Bitmap());
    // Copying colour pixels to a monochrome bitmap makes those of the source's background colour
    // white and the others black, so this colour decides what is transparent.
    pictureDC.SetBkColor(transparent == kDefaultTransparent ? jv::PALETTEINDEX(kTransparentIndex)
                                                            : transparent);
    const int w = m_size.width(), h = m_size.height();
    // The transparent colour becomes white in the mask, then black in the picture.
    maskDC.BitBlt(0, 0, w, h, &pictureDC, 0, 0, jv::SRCCOPY);
    pictureDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, jv::SRCINVERT);
  }
  m_mask = std::move(mask);
}

void CImage::UnMask() {
  if (!m_mask) return;
  QImage flat(m_size, Bitmap().format());
  // Without memory for the flat copy, the picture stays masked as it was.
  if (flat.isNull()) return;
  // The pixels are combined as indices, so the copy needs the same colour table to show the same
  // colours.
  flat.setColorTable(Bitmap().colorTable());
  {
    CImageDC flatDC(&flat);
    CImageDC maskDC(&m_mask->Bitmap());
    CImageDC pictureDC(&Bitmap());
    const int w = m_size.width(), h = m_size.height();
    // Starts with index 10 everywhere. AND with the mask leaves 10 in the transparent parts and 0
    // elsewhere; OR with the picture then gives 10 | 0 = 10 there and, for an opaque pixel of
    // index 37, 0 | 37 = 37.
    flatDC.FillSolidRect(flat.rect(), jv::PALETTEINDEX(kTransparentIndex));
    flatDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, jv::SRCAND);
    flatDC.BitBlt(0, 0, w, h, &pictureDC, 0, 0, jv::SRCPAINT);
  }
  Bitmap() = flat;
  m_mask.reset();
}

// Without a mask no point counts as transparent, and neither does one outside the picture.
bool CImage::HitMask(const QPoint& point) const {
  if (!m_mask) return false;
  const QImage& mask = m_mask->Bitmap();
  return mask.valid(point) && mask.pixelIndex(point) == 1;
}
