/*
 * Computes the cell rectangles that CGridWnd paints and hit-tests. SetGrid fixes the page size and
 * starts again at the first item; UpdateVisibleCount then counts the cells and lays them out. The
 * same path runs when painting finds a changed item count, while a resize either refits the grid
 * or just recalculates the rectangles.
 */
#include "CBitmapGridWnd.h"

#include "CJoyvaleObject.h"
#include "GridLayout.h"

CBitmapGridWnd::CBitmapGridWnd(CObList* items, int columns, int rows, int scale,
                               const LOGFONTA* font, unsigned style)
    : CKidGridWnd(items, columns, rows, scale, font) {
  SetStyle(style);
}

void CBitmapGridWnd::CreateGridWindow(const QBrush& background, QWidget* parent) {
  SetClassBackground(background);
  setParent(parent);
  setGeometry(QRect());
  hide();
}

void CBitmapGridWnd::SetGrid(int rows, int columns) {
  m_rows = std::max(1, rows);
  m_columns = std::max(1, columns);
  m_pageSize = m_rows * m_columns;
  // A pressed cell number belongs to the old grid and would point at another item in the new one.
  m_pressedCell = -1;
  m_pressState = 0;
  // Allocates m_pageSize rectangles, so the page size has to be set first.
  ResetCellRects();
  m_scrollStep = 0;
  m_stepSize = m_pageSize;
  UpdateVisibleCount();
}

void CBitmapGridWnd::UpdateVisibleCount() {
  CGridWnd::UpdateVisibleCount();
  RecalcLayout();
}

void CBitmapGridWnd::PreparePaint() {
  m_selection.Resize(ItemCount(), false);
  if (ItemCount() != m_itemCount) UpdateVisibleCount();
}

void CBitmapGridWnd::RecalcLayout() {
  const CJoyvaleObject* first = FirstItem();
  // Without a first item there are no sizes to work from, and the previous rectangles stay.
  if (!first || m_pageSize <= 0) return;
  const QSize client(CellAreaWidth(), height());
  const QSize picture = first->GetPictureSize(m_scale);
  const QSize paint = first->GetPaintSize(m_scale);
  ResetCellRects();
  QList<QRect> cells;
  if (m_style & GS_TWOROWS) {
    cells = jv::grid::TwoRowLayout(client, m_visibleCells, picture, paint,
                                   first->GetPictureOffset(m_scale), m_rowsSpread);
  } else {
    cells = jv::grid::RegularLayout(client, m_rows, m_columns, picture, paint, m_rowsSpread);
  }
  // A layout may return more or fewer rectangles than the page has: extra ones are dropped,
  // missing ones stay empty.
  for (int i = 0; i < std::min<int>(cells.size(), m_pageSize); ++i) m_cellRects[i] = cells[i];
  if (m_style & GS_PERSPECTIVE) {
    for (int i = 0; i < std::min<int>(m_visibleCells, m_pageSize); ++i) {
      m_cellRects[i].translate(jv::grid::PerspectiveShift(m_cellRects[i].center(), client), 0);
    }
  }
  // Until a caption is painted, its hit area is the cell itself.
  m_captionRects = m_cellRects;
}

void CBitmapGridWnd::FitToWindow() {
  const CJoyvaleObject* first = FirstItem();
  if (!first) return;
  const QSize fitted =
      jv::grid::FittedGrid(QSize(CellAreaWidth(), height()), first->GetPaintSize(1));
  SetGrid(fitted.height(), fitted.width());
  // Must follow SetGrid, which sets the step to a whole page: with 3 rows of 4 columns the page is
  // 12 and the step becomes 4.
  m_stepSize = m_columns;
  SetScrollRange(jv::grid::FittedScrollMaximum(ItemCount(), m_rows, m_columns));
}

void CBitmapGridWnd::resizeEvent(QResizeEvent* event) {
  CKidGridWnd::resizeEvent(event);
  if (m_style & GS_SCROLLBAR) {
    FitToWindow();
  } else {
    RecalcLayout();
  }
}
