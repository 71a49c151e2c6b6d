/*
 * Paints a page of pictures with captions and finds the cell under a point. Cell numbers count
 * from the first visible item, and m_cellRects, which CBitmapGridWnd's layout fills, serves
 * painting, hit testing and invalidation alike. UpdateVisibleCount has to follow a change of
 * items, page or scroll position, since the cell loops stop at its result. paintEvent composes
 * everything in m_buffer and offers virtual hooks for captions and the pressed look before copying
 * the damaged area to the window.
 */
#include "CGridWnd.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include "CImage.h"
#include "CImageDC.h"
#include "CJoyvaleObject.h"
#include "GridLayout.h"
#include "GridMessages.h"
#include "MulDiv.h"

namespace {

// How far beyond its paint rectangle a cell's painting may reach (frames, captions).
constexpr int kCellMargin = 24;

}  // namespace

// `font` must not be null; it is copied, so the caller's structure may go afterwards.
CGridWnd::CGridWnd(int scale, const LOGFONTA* font)
    : m_scale(scale), m_font(*font), m_captionFont(ScaledCaptionFont(*font, scale)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CGridWnd::~CGridWnd() = default;

QFont CGridWnd::ScaledCaptionFont(const LOGFONTA& font, int scale) {
  LOGFONTA scaled = font;
  scaled.lfHeight = font.lfHeight * scale;
  // Above scale 1 the caption grows more slowly than the pictures: a height of -10 at scale 2
  // becomes -20, then loses 35% and ends at -13.
  if (scale > 1) scaled.lfHeight -= jv::MulDiv(scaled.lfHeight, 35, 100);
  return jv::FontFromLogFont(scaled);
}

int CGridWnd::ItemCount() const {
  return m_items ? int(m_items->size()) : 0;
}

CJoyvaleObject* CGridWnd::ItemAt(int cell) const {
  const int index = FirstVisibleItem() + cell;
  // Null covers a cell outside the visible ones as well as an index past the list's end; callers
  // have to test for it.
  if (cell < 0 || cell >= m_visibleCells || index < 0 || index >= ItemCount()) return nullptr;
  return dynamic_cast<CJoyvaleObject*>(m_items->at(index));
}

CJoyvaleObject* CGridWnd::FirstItem() const {
  if (!m_items || m_items->isEmpty()) return nullptr;
  return dynamic_cast<CJoyvaleObject*>(m_items->first());
}

void CGridWnd::UpdateVisibleCount() {
  if (m_items) m_itemCount = int(m_items->size());
  m_visibleCells =
      m_items ? jv::grid::VisibleCount(m_itemCount, m_scrollStep, m_stepSize, m_pageSize) : 0;
}

void CGridWnd::ResetCellRects() {
  // Fresh rectangles are empty and contain no point, so a cell cannot be hit before a layout fills
  // it.
  m_cellRects = QList<QRect>(m_pageSize);
  m_captionRects = QList<QRect>(m_pageSize);
}

bool CGridWnd::CellHolds(int cell, const QPoint& point) const {
  if (cell < 0 || cell >= m_cellRects.size()) return false;
  // A click on the caption counts as one on the picture. m_captionRects is indexed without a check
  // of its own, so both lists must keep the same length.
  return m_cellRects[cell].contains(point) || m_captionRects[cell].contains(point);
}

int CGridWnd::HitCell(const QPoint& point) const {
  // Where cells overlap, the lowest number wins.
  for (int i = 0; i < std::min<int>(m_visibleCells, m_cellRects.size()); ++i) {
    if (ItemAt(i) && CellHolds(i, point)) return i;
  }
  return -1;
}

QRect CGridWnd::CellPaintRect(int cell) const {
  const CJoyvaleObject* first = FirstItem();
  if (!first || cell < 0 || cell >= m_cellRects.size()) return QRect();
  // The cell rectangle marks the picture, which lies inside the larger paint area. A cell at (100,
  // 50) with an offset of (8, 4) starts painting at (92, 46), and the margin moves that to (68,
  // 22). Anything painted beyond the margin would leave traces after InvalidateCell.
  return QRect(m_cellRects[cell].topLeft() - first->GetPictureOffset(m_scale),
               first->GetPaintSize(m_scale))
      .adjusted(-kCellMargin, -kCellMargin, kCellMargin, kCellMargin);
}

void CGridWnd::InvalidateCell(int cell) {
  const QRect area = CellPaintRect(cell);
  if (!area.isEmpty()) update(area);
}

void CGridWnd::SelectDeskPalette(jv::RasterDC* dc) {
  if (!parentWidget()) return;
  jv::MessageEvent message(jv::MessageEvent::privateType(WM_SELECTDESKPALETTE),
                           reinterpret_cast<quintptr>(dc));
  QCoreApplication::sendEvent(parentWidget(), &message);
}

int CGridWnd::CaptionHeight() const {
  const QFontMetrics metrics(m_captionFont);
  // Room for two lines: a height of 15 with a leading of 1 gives 31.
  return 2 * metrics.height() + metrics.leading();
}

void CGridWnd::PaintBackground(jv::RasterDC* dc, const QRect& area) {
  QPainter painter(dc->Image());
  painter.fillRect(area, m_classBackground);
}

void CGridWnd::FrameRect(jv::RasterDC* dc, const QRect& rect, jv::ColorRef colour) {
  if (rect.isEmpty()) return;
  // QRect's bottom and right are the last pixels inside, so the four one-pixel strips lie within
  // the rectangle.
  dc->FillSolidRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
  dc->FillSolidRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
  dc->FillSolidRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
  dc->FillSolidRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void CGridWnd::DrawCellFrame(jv::RasterDC* dc, const QRect& rect, int width) {
  // -1 asks for a width derived from the cell's own width.
  if (width == -1) width = jv::grid::SelectionFrameWidth(rect.width());
  const jv::ColorRef black = jv::RGB(0, 0, 0);
  FrameRect(dc, rect.adjusted(-1, -1, 1, 1), black);
  const QRect band = rect.adjusted(-width, -width, width, width);
  for (int i = 0; i < width; ++i) {
    FrameRect(dc, band.adjusted(i, i, -i, -i), jv::PALETTEINDEX(52));
  }
  FrameRect(dc, band.adjusted(-1, -1, 1, 1), black);
}

void CGridWnd::DimCellRect(jv::RasterDC* dc, CImage* picture, const QRect& rect) {
  if (rect.isEmpty()) return;
  // A monochrome cover of the rectangle: the checkerboard, white where the picture is
  // transparent, so that ANDing it darkens only the opaque pixels (pattern OR mask, AND dest).
  QImage cover(rect.size(), QImage::Format_Mono);
  cover.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  CImageDC coverDC(&cover);
  // Moves the pattern's origin by the rectangle's position, so that the checkerboard follows the
  // window's coordinates and not the cell's.
  coverDC.SetBrushOrg(-rect.topLeft());
  coverDC.FillPattern(QRect(QPoint(0, 0), rect.size()), kCheckerboard);
  // Without a picture or mask the plain checkerboard stays, and the whole rectangle is darkened.
  if (picture && picture->GetMask()) {
    const_cast<CDDB*>(picture->GetMask())
        ->DrawStretched(&coverDC, QRect(QPoint(0, 0), rect.size()), jv::SRCPAINT,
                        CDDB::kDrawKeepProportions | CDDB::kDrawCentered);
  }
  dc->BitBlt(rect.x(), rect.y(), rect.width(), rect.height(), &coverDC, 0, 0, jv::SRCAND);
}

bool CGridWnd::DrawCaption(int, QImage*, const QString&) {
  // False makes paintEvent draw the caption itself; an override that returns true also takes over
  // recording its hit area.
  return false;
}

bool CGridWnd::DrawPressed(CImage*, jv::RasterDC*, const QRect&) {
  // False makes paintEvent fall back to DimCellRect.
  return false;
}

void CGridWnd::paintEvent(QPaintEvent* event) {
  // Comes before any rectangle is read, because an override may count and lay out the cells again,
  // as CBitmapGridWnd's does.
  PreparePaint();
  // The buffer survives between paints and is replaced just when the size changes; a window
  // without area gives a null image and nothing is painted.
  if (m_buffer.size() != size()) m_buffer = QImage(size(), QImage::Format_RGB32);
  if (m_buffer.isNull()) return;
  CImageDC dc(&m_buffer);
  SelectDeskPalette(&dc);
  const QRect area = event->rect();
  PaintBackground(&dc, area);

  CJoyvaleObject* first = FirstItem();
  if (first) {
    // Paired with the call with false after the cells; a return in between would leave the DC
    // prepared.
    first->PrepareCaptionDC(&dc, true);
    const int captionHeight = CaptionHeight();
    const int cells = std::min<int>(m_visibleCells, m_cellRects.size());
    for (int i = 0; i < cells; ++i) {
      CJoyvaleObject* item = ItemAt(i);
      // The test uses the widened paint area, so a cell whose frame or caption alone is damaged is
      // still redrawn.
      if (!item || !CellPaintRect(i).intersects(area)) continue;
      const QRect cell = m_cellRects[i];
      if (IsCellSelected(i)) DrawCellFrame(&dc, cell, -1);
      if (m_blackFrames) FrameRect(&dc, cell.adjusted(-1, -1, 1, 1), jv::RGB(0, 0, 0));
      if (item->GetPicture()) item->GetPicture()->SimpleStretchPaint(&dc, cell);
      if (i == m_pressedCell && m_pressState == 1 && !DrawPressed(item->GetPicture(), &dc, cell)) {
        DimCellRect(&dc, item->GetPicture(), cell);
      }
      const QString caption = item->GetCaption();
      if (DrawCaption(i, &m_buffer, caption)) continue;
      // A cell 100 wide and 80 high gets text 150 wide, starting 25 pixels to its left and 8 below
      // its lower edge.
      const int widen = jv::MulDiv(cell.width(), 25, 100);
      const QRect text(cell.left() - widen, cell.bottom() + 1 + cell.height() / 10,
                       cell.width() + 2 * widen, captionHeight);
      if (caption.isEmpty()) continue;
      // Recorded while painting, so clicks on the text are recognised by CellHolds from then on.
      m_captionRects[i] = text;
      QPainter painter(&m_buffer);
      painter.setFont(m_captionFont);
      painter.setPen(m_captionColour);
      painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    }
    PaintDrag(&dc);
    first->PrepareCaptionDC(&dc, false);
  }
  // Runs even for an empty grid, unlike PaintDrag.
  PaintOverlay(&dc);
  QPainter window(this);
  window.drawImage(area, m_buffer, area);
}
