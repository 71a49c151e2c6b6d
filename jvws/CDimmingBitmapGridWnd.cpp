/*
 * Lays a page of tiles out as one shelf and fits each caption into the space beneath its tile,
 * wrapped, widened, cut with an ellipsis or moved to a pop-up label. RecalcLayout sets the cell
 * rectangles and the shelf gap, and DrawCaption works from both, so layout has to come first.
 * Painting and mouse moves share DrawCaption: a move passes no buffer, so it measures and may
 * raise the label without drawing. The hovered cell decides between label and shortened text.
 */
#include "CDimmingBitmapGridWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "CJoyvaleObject.h"
#include "CTextWnd.h"
#include "DeskHatch.h"
#include "GridLayout.h"
#include "MulDiv.h"

namespace {

const QString kEllipsis = QStringLiteral("...");
// Used both to measure and to draw, so the measured size matches the wrapping on screen.
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// A font may report negative leading; it counts as 0 so that lines never overlap.
int lineHeight(const QFontMetrics& metrics) {
  return metrics.height() + std::max(0, metrics.leading());
}

}  // namespace

CDimmingBitmapGridWnd::CDimmingBitmapGridWnd(CObList* items, int columns, int rows, int scale,
                                             const LOGFONTA* font, unsigned style)
    : CBitmapGridWnd(items, columns, rows, scale, font, style) {
  m_rowsSpread = false;
}

CDimmingBitmapGridWnd::~CDimmingBitmapGridWnd() {
  DestroyLabel();
}

// An empty labelsAllowed permits labels. The callables are kept and asked later, so whatever they
// capture has to outlive the grid.
void CDimmingBitmapGridWnd::SetDeskState(std::function<bool()> accessoryMode,
                                         std::function<bool()> labelsAllowed) {
  m_accessoryMode = std::move(accessoryMode);
  m_labelsAllowed = std::move(labelsAllowed);
}

void CDimmingBitmapGridWnd::RecalcLayout() {
  const CJoyvaleObject* first = FirstItem();
  if (!first || m_visibleCells <= 0) return;
  const QSize picture = first->GetPictureSize(m_scale);
  const jv::grid::CellPositions rows = jv::grid::ComputeCellPositions(
      size(), m_rows, m_columns, picture, first->GetPaintSize(m_scale), m_rowsSpread);
  const QList<QRect> cells =
      jv::grid::ShelfLayout(size(), m_visibleCells, picture, rows.y[0], &m_shelfGap);
  // Cells beyond those ShelfLayout returns keep their reset rectangles, and the page size caps the
  // copy.
  ResetCellRects();
  for (int i = 0; i < std::min<int>(cells.size(), m_pageSize); ++i) m_cellRects[i] = cells[i];
  m_captionRects = m_cellRects;
}

void CDimmingBitmapGridWnd::ScrollTo(int step) {
  if (!m_items || m_items->isEmpty() || m_pageSize <= 0 || step == m_scrollStep || step < 0) {
    return;
  }
  m_scrollStep = step;
  UpdateVisibleCount();
  update();
}

void CDimmingBitmapGridWnd::EnableInput(bool on) {
  CBitmapGridWnd::EnableInput(on);
  // Mouse moves are ignored once input is off, so a label left up would not follow the pointer.
  if (!on) DestroyLabel();
}

// Fills whole words line by line, then shortens the last line until the ellipsis fits. With
// 10-pixel characters and an area 60 wide and two lines high, "My Big Picture" breaks after "My ",
// drops "Picture", loses the space after "Big" and gives "My Big...". The ellipsis is added in
// every case, so call this only for captions that do not fit.
QString CDimmingBitmapGridWnd::FitCaption(const QString& caption, const QFontMetrics& metrics,
                                          const QRect& area) {
  const QString text = caption.trimmed();
  const int lines = area.height() / lineHeight(metrics);
  QString result;
  qsizetype lineStart = 0;  // where the result's last line starts
  int line = 1;
  for (qsizetype at = 0; at < text.size() && line <= lines;) {
    qsizetype end = text.indexOf(QLatin1Char(' '), at);
    end = end < 0 ? text.size() : end + 1;
    const QString word = text.mid(at, end - at);
    if (metrics.horizontalAdvance(result.mid(lineStart) + word) <= area.width()) {
      result += word;
      at = end;
    } else if (result.size() == lineStart || ++line > lines) {
      break;  // a word wider than a line, or no lines left
    } else {
      lineStart = result.size();
    }
  }
  if (!result.trimmed().isEmpty()) {
    const int ellipsis = metrics.horizontalAdvance(kEllipsis);
    while (result.size() > lineStart &&
           metrics.horizontalAdvance(result.mid(lineStart)) + ellipsis > area.width()) {
      result.chop(1);
    }
  } else {
    // No whole word fitted, or the area is lower than one line: take single characters instead. At
    // the same widths "Encyclopaedia" becomes "En...".
    result.clear();
    for (const QChar c : text) {
      if (metrics.horizontalAdvance(result + c + kEllipsis) >= area.width()) break;
      result += c;
    }
  }
  return result + kEllipsis;
}

bool CDimmingBitmapGridWnd::DrawCaption(int cell, QImage* buffer, const QString& caption) {
  if (cell < 0 || cell >= m_cellRects.size()) return true;
  const QFontMetrics metrics(m_captionFont);
  const int line = lineHeight(metrics);
  const QRect tile = m_cellRects[cell];
  // The caption may reach into the gap on both sides: a gap of 16 gives 12 / 2 = 6 pixels each
  // way.
  const int m = jv::MulDiv(m_shelfGap, 3, 4) / 2;
  int left = tile.left() - m, right = tile.left() + tile.width() + m;
  const int top = tile.top() + tile.height() + 2 * m_scale;
  int bottom = top;
  while (bottom + line <= height()) bottom += line;
  const QSize needed =
      metrics
          .boundingRect(QRect(left, top, right - left, std::max(line, bottom - top)), kCaptionFlags,
                        caption)
          .size();
  QString shown = caption;
  if (needed.width() <= right - left && needed.height() <= bottom - top) {
    left += (right - left - needed.width()) / 2;
    right = left + needed.width();
  } else {
    const int excess = needed.width() - (right - left);
    // A small overflow widens the area evenly, the odd pixel going right: an excess of 5 moves
    // left by 2 and right by 3.
    if (needed.width() <= tile.width() + m_shelfGap && needed.height() <= tile.height()) {
      left -= excess / 2;
      right += excess - excess / 2;
    } else if (cell == m_hoverCell) {
      ShowLabel(caption, QPoint(left - excess / 2 - 5, top), needed);
      shown.clear();
    } else {
      shown = FitCaption(caption, metrics, QRect(left, top, right - left, bottom - top));
    }
  }
  if (buffer && !shown.isEmpty()) {
    QPainter painter(buffer);
    painter.setFont(m_captionFont);
    painter.setPen(m_captionColour);
    painter.drawText(QRect(left, top, right - left, bottom - top), kCaptionFlags, shown);
  }
  const int cellBottom = tile.top() + tile.height();
  m_captionRects[cell] = QRect(left, cellBottom, right - left, bottom - cellBottom);
  return true;
}

void CDimmingBitmapGridWnd::ShowLabel(const QString& caption, QPoint at, QSize needed) {
  // LeaveHover destroys the label before another cell is hovered, so an equal caption on a
  // neighbouring tile still gets its own label.
  if (m_label && m_label->Text() == caption && m_inputEnabled) return;  // a repaint: kept
  DestroyLabel();
  if (!m_inputEnabled) return;
  m_label = new CTextWnd(&m_font, m_scale, this);
  m_label->SetText(caption);
  m_label->setGeometry(QRect(mapToGlobal(at), needed + QSize(10, 5)));
  m_label->show();
}

void CDimmingBitmapGridWnd::DestroyLabel() {
  delete m_label;
  m_label = nullptr;
}

void CDimmingBitmapGridWnd::LeaveHover() {
  const int cell = m_hoverCell;
  // Cleared before the cell is invalidated, so its repaint draws the shortened caption rather than
  // raising the label again.
  m_hoverCell = -1;
  DestroyLabel();
  if (cell >= 0) InvalidateCell(cell);
}

void CDimmingBitmapGridWnd::mouseMoveEvent(QMouseEvent* event) {
  if (m_visibleCells <= 0 || !m_inputEnabled) return;
  const int hit = HitCell(event->position().toPoint());
  if (hit == m_hoverCell) return;
  LeaveHover();
  // Has to be set before DrawCaption, which raises a label only for the hovered cell.
  m_hoverCell = hit;
  const bool labels = !InAccessoryMode() && (!m_labelsAllowed || m_labelsAllowed());
  if (hit >= 0 && labels && ItemAt(hit)) DrawCaption(hit, nullptr, ItemAt(hit)->GetCaption());
}

void CDimmingBitmapGridWnd::leaveEvent(QEvent* event) {
  CBitmapGridWnd::leaveEvent(event);
  if (m_hoverCell >= 0) LeaveHover();
}

void CDimmingBitmapGridWnd::PaintOverlay(jv::RasterDC* dc) {
  if (InAccessoryMode()) DimWindow(this, dc, QRect());
}
