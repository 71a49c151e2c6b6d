/*
 * Turns mouse, wheel-bar and key input on a paged picture grid into selection changes and messages
 * to the parent widget. A left press runs through m_pressState: 0 idle, 1 pressed with the pointer
 * on the cell, 2 pressed with the pointer off it, 3 dragging; EndPress brings it back to 0. Cells
 * are numbered within the page and items within the whole list, so FirstVisibleItem converts
 * between them. The scroll bar's value and m_scrollStep count the same steps and are moved
 * together by OnVScroll. Activation is posted, while the other messages are sent and handled
 * before the call returns.
 */
#include "CKidGridWnd.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>

#include "CImage.h"
#include "CImageDC.h"
#include "CJoyvaleObject.h"
#include "DropQueuedMouseInput.h"
#include "GridLayout.h"
#include "GridMessages.h"

namespace {

// Added on all four sides of the dropped picture, so a drop that falls just short of a cell can
// still overlap it.
constexpr int kDropMargin = 24;
// The dragged picture is drawn a little right of the pointer's grab point.
constexpr int kDragShift = 12;

unsigned keysOf(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? GridSelection::kShift : 0) |
         (modifiers & Qt::ControlModifier ? GridSelection::kControl : 0);
}

}  // namespace

CKidGridWnd::CKidGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font)
    : CGridWnd(scale, font) {
  m_items = items;
  m_columns = columns;
  m_rows = rows;
  // A scroll step is a whole page here: 4 columns and 2 rows make step 1 begin 8 items on.
  m_pageSize = columns * rows;
  m_stepSize = m_pageSize;
  ResetCellRects();
  m_selection.Resize(ItemCount(), true);
}

CKidGridWnd::~CKidGridWnd() = default;

void CKidGridWnd::SetStyle(unsigned style) {
  // The staggered two-row layout wins when both bits are given, and m_style keeps the reduced
  // value.
  if (style & GS_TWOROWS) style &= ~unsigned(GS_PERSPECTIVE);
  m_style = style;
  setAcceptDrops(style & GS_ACCEPTFILES);
  // The bar is made once, so a second call with GS_SCROLLBAR neither adds another bar nor connects
  // the signal twice.
  if ((style & GS_SCROLLBAR) && !m_scrollBar) {
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // Qt emits actionTriggered after moving the slider position but before changing the value.
    // OnVScroll can therefore still read the old step from value() and compare it with the new
    // one.
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
      static const std::pair<int, int> kCodes[] = {
          {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
          {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
          {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
          {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
          {QAbstractSlider::SliderMove, SB_THUMBTRACK},
          {QAbstractSlider::SliderToMinimum, SB_TOP},
          {QAbstractSlider::SliderToMaximum, SB_BOTTOM}};
      for (const auto& [qtAction, code] : kCodes) {
        if (qtAction != action) continue;
        OnVScroll(code, m_scrollBar->sliderPosition());
        // Qt copies the slider position into the value after this signal; without this line its
        // own step would replace the clamped one that OnVScroll set.
        m_scrollBar->setSliderPosition(m_scrollBar->value());  // the value OnVScroll chose
      }
    });
    m_scrollBar->show();
  }
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
}

int CKidGridWnd::CellAreaWidth() const {
  return width() - (m_scrollBar ? m_scrollBar->sizeHint().width() : 0);
}

void CKidGridWnd::resizeEvent(QResizeEvent* event) {
  CGridWnd::resizeEvent(event);
  if (m_scrollBar) {
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
  }
}

// Setting the value in code does not emit actionTriggered, so the bar returns to 0 without
// scrolling the cells; SetItems resets m_scrollStep itself.
void CKidGridWnd::SetScrollRange(int maximum) {
  if (!m_scrollBar) return;
  m_scrollBar->setRange(0, maximum);
  m_scrollBar->setPageStep(std::max(1, m_rows));
  m_scrollBar->setValue(0);
}

// The event lives on the stack because sendEvent finishes with it before returning. A grid without
// a parent sends nothing.
void CKidGridWnd::SendToOwner(int message, quintptr wParam, qintptr lParam) {
  if (!parentWidget()) return;
  GridMessageEvent event(message, this, wParam, lParam);
  QCoreApplication::sendEvent(parentWidget(), &event);
}

// Qt takes ownership of a posted event, hence the new. The owner sees it only when the event loop
// runs again, after the mouse or key handler that called this has finished.
void CKidGridWnd::PostActivate(int index) {
  if (!parentWidget()) return;
  QCoreApplication::postEvent(parentWidget(),
                              new GridMessageEvent(WM_GRIDACTIVATE, this, quintptr(index),
                                                   reinterpret_cast<qintptr>(this)));
}

// A step is refused when its first item would lie past the end: with 10 items and a step size of
// 6, step 1 begins at item 6 and is shown, step 2 would begin at 12 and is not.
void CKidGridWnd::ScrollTo(int step) {
  if (!m_items || m_items->isEmpty() || m_pageSize <= 0 || step == m_scrollStep || step < 0 ||
      step * m_stepSize >= ItemCount()) {
    return;
  }
  m_scrollStep = step;
  UpdateVisibleCount();
  update();
}

// At the end ScrollTo refuses and the step stays, so the answer is still true. With 10 items and
// pages of 6, step 1 gives 6 * 2 = 12 >= 10.
bool CKidGridWnd::ScrollNext() {
  ScrollTo(m_scrollStep + 1);
  return m_pageSize * (m_scrollStep + 1) >= ItemCount();
}

bool CKidGridWnd::ScrollPrevious() {
  ScrollTo(m_scrollStep - 1);
  return m_scrollStep == 0;
}

void CKidGridWnd::EnableInput(bool on) {
  m_inputEnabled = on;
  if (on || m_pressState == 0) return;
  // A press in progress ends without effect: the pressed cell gets its colours back.
  if (QWidget::mouseGrabber() == this) releaseMouse();
  // EndPress sets m_pressedCell to -1, so the cell to repaint is remembered first.
  const int cell = m_pressedCell;
  EndPress();
  InvalidateCell(cell);
}

// The hook runs with the pressed cell already cleared but m_pressState still holding the old
// state, which an override may read.
void CKidGridWnd::EndPress() {
  m_pressedCell = -1;
  OnPressedCellChanged();
  m_draggedCell = -1;
  m_pressState = 0;
}

void CKidGridWnd::ClearSelection(bool redraw) {
  if (m_selection.Clear() && redraw) update();
}

// The selection is first fitted to the current item count, since the list can have changed length
// since the last call. A negative notice means there is nothing to tell the owner. With
// GS_ACTIVATEONSELECT the anchor is activated, which need not be the item passed in.
void CKidGridWnd::SelectItem(int index, unsigned keys) {
  m_selection.Resize(ItemCount(), false);
  const GridSelection::Change change = m_selection.Select(index, keys);
  for (int item : change.redraw) InvalidateCell(item - FirstVisibleItem());
  InvalidateCell(index - FirstVisibleItem());
  if (change.notice >= 0) SendToOwner(WM_GRIDSELCHANGE, quintptr(change.notice), 0);
  if ((m_style & GS_ACTIVATEONSELECT) && m_selection.Anchor() >= 0) {
    PostActivate(m_selection.Anchor());
  }
}

bool CKidGridWnd::IsCellSelected(int cell) const {
  return m_selection.IsSelected(FirstVisibleItem() + cell);
}

// Catches a list that grew or shrank without SetItems being called, so that painting works with
// matching selection marks and visible count.
void CKidGridWnd::PreparePaint() {
  m_selection.Resize(ItemCount(), false);
  if (ItemCount() != m_itemCount) UpdateVisibleCount();
}

// Builds the background once at the grid's present size, so the grid must have its size before the
// call. A 600 x 400 grid at corner (100, 50) with scale 2 takes 300 x 200 from (50, 25) and
// stretches it. Without a loaded picture m_background stays null and PaintBackground falls back to
// the base class.
void CKidGridWnd::SetBackground(CImage* picture, QPoint corner, int scale) {
  m_background = QImage();
  if (picture && picture->IsLoaded() && scale > 0 && !size().isEmpty()) {
    m_background = QImage(size(), QImage::Format_RGB32);
    CImageDC to(&m_background);
    CImageDC from(&picture->Bitmap());
    SelectDeskPalette(&to);
    SelectDeskPalette(&from);
    to.StretchBlt(0, 0, width(), height(), &from, corner.x() / scale, corner.y() / scale,
                  width() / scale, height() / scale, jv::SRCCOPY);
  }
  update();
}

void CKidGridWnd::PaintBackground(jv::RasterDC* dc, const QRect& area) {
  if (m_background.isNull()) return CGridWnd::PaintBackground(dc, area);
  CImageDC from(&m_background);
  dc->BitBlt(area.x(), area.y(), area.width(), area.height(), &from, area.x(), area.y(),
             jv::SRCCOPY);
}

void CKidGridWnd::SetItems(CObList* items, bool firstPage) {
  m_items = items;
  // Shrinking to 0 first drops the marks of the old list, so none carries over to items of the new
  // one at the same index.
  m_selection.Resize(0, true);
  m_selection.Resize(ItemCount(), true);
  if (m_style & GS_SCROLLBAR) {
    SetScrollRange(jv::grid::NewItemsScrollMaximum(ItemCount(), m_rows, m_columns));
  }
  // A later page goes back to step 0 whatever firstPage says, matching the bar that SetScrollRange
  // has just set to 0. At step 0 firstPage only forces the recount; otherwise PreparePaint does it
  // when the item count differs.
  if (m_scrollStep != 0 || firstPage) {
    m_scrollStep = 0;
    UpdateVisibleCount();
  }
  update();
}

// Lets the owner change the list by message: lParam carries the CObList pointer and a nonzero
// wParam asks for the first page.
bool CKidGridWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_GRIDSETITEMS)) {
    auto* message = static_cast<jv::MessageEvent*>(event);
    SetItems(reinterpret_cast<CObList*>(message->lParam()), message->wParam() != 0);
    message->setResult(0);
    return true;
  }
  return CGridWnd::event(event);
}

void CKidGridWnd::mousePressEvent(QMouseEvent* event) {
  if (!m_inputEnabled || event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  m_pressedCell = HitCell(event->position().toPoint());
  OnPressedCellChanged();
  // The state becomes 1 even when no cell was hit; the release then finds no item and ends the
  // press without activating.
  m_pressState = 1;
  InvalidateCell(m_pressedCell);
  if (m_style & GS_DRAGITEMS) {
    const int distance = QApplication::styleHints()->startDragDistance();
    // This is the area the pointer must leave before a drag begins. A start distance of 10 gives a
    // square of 21 x 21 pixels centred on the press.
    m_doubleClickRect = QRect(event->position().toPoint() - QPoint(distance, distance),
                              QSize(2 * distance + 1, 2 * distance + 1));
  }
}

QRect CKidGridWnd::DragRect(QPoint dragPoint) const {
  return QRect(dragPoint - m_grabOffset + QPoint(kDragShift, 0), m_dragSize);
}

// Without GS_DRAGITEMS the press switches between states 1 and 2 as the pointer leaves and
// re-enters the cell. With it, state 1 lasts until the pointer leaves m_doubleClickRect and then
// becomes 3.
void CKidGridWnd::mouseMoveEvent(QMouseEvent* event) {
  if (!m_inputEnabled || !(event->buttons() & Qt::LeftButton) || m_pressState == 0) return;
  const QPoint point = event->position().toPoint();
  const bool inside = CellHolds(m_pressedCell, point);
  if (m_pressState == 2 && inside) {
    m_pressState = 1;
    InvalidateCell(m_pressedCell);
  } else if (m_pressState == 1 && !(m_style & GS_DRAGITEMS) && !inside) {
    m_pressState = 2;
    InvalidateCell(m_pressedCell);
  } else if (m_pressState == 1 && (m_style & GS_DRAGITEMS) && !m_doubleClickRect.contains(point)) {
    CJoyvaleObject* item = ItemAt(m_pressedCell);
    if (!item) return;
    m_pressState = 3;
    m_draggedCell = m_pressedCell;
    m_pressedCell = -1;
    // Keeps the picture under the same spot of the pointer. For a cell at (100, 50), a pointer at
    // (130, 80) and a picture offset of (6, 0) this is (36, 30), and DragRect starts at (106, 50)
    // with the shift of 12.
    m_grabOffset = point + item->GetPictureOffset(m_scale) - m_cellRects[m_draggedCell].topLeft();
    m_dragPoint = point;
    m_dragSize = item->GetPaintSize(m_scale);
    SelectItem(FirstVisibleItem() + m_draggedCell, 0);
    update(DragRect(point));
  } else if (m_pressState == 3) {
    const QPoint previous = m_dragPoint;
    m_dragPoint = point;
    // The old place is repainted along with the new one, or the moving picture would leave a
    // trail.
    update(DragRect(previous) | DragRect(point));
  }
}

void CKidGridWnd::PaintDrag(jv::RasterDC* dc) {
  CJoyvaleObject* item = m_pressState == 3 ? ItemAt(m_draggedCell) : nullptr;
  if (item && item->GetPicture()) item->GetPicture()->SimpleStretchPaint(dc, DragRect(m_dragPoint));
}

void CKidGridWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_inputEnabled || event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const int first = FirstVisibleItem();
  if (m_pressState == 1) {
    const int cell = m_pressedCell;
    // Recorded even when the pointer has left the cell or the cell holds no item, so it tells less
    // than an activation does.
    if (cell >= 0) m_lastClicked = first + cell;
    if (ItemAt(cell) && CellHolds(cell, point)) {
      const int index = first + cell;
      if (m_style & GS_MULTISELECT) {
        unsigned keys = keysOf(event->modifiers());
        // Shift is removed and Control added, so a plain click toggles one item and Shift cannot
        // select a range.
        if (m_style & GS_CLICKTOGGLES)
          keys = (keys & ~GridSelection::kShift) | GridSelection::kControl;
        SelectItem(index, keys);
      } else {
        if (m_style & GS_SELECTONCLICK) {
          SelectItem(index, 0);
        } else {
          m_selection.SetAnchor(-1);
        }
        // PostActivate only queues the message, so the normal cursor is back before the owner acts
        // on it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DropQueuedMouseInput();
        PostActivate(index);
        QApplication::restoreOverrideCursor();
      }
    }
    EndPress();
    InvalidateCell(cell);
  } else if (m_pressState == 3) {
    // The dragged cell, its drawn area and its item are read before EndPress clears the state they
    // depend on. The area is repainted even if the item is gone.
    const int dragged = m_draggedCell;
    const QRect drawn = DragRect(m_dragPoint);
    CJoyvaleObject* item = ItemAt(dragged);
    EndPress();
    update(drawn);
    if (!item) return;
    // Uses the last drag point without kDragShift: the cell's corner moved as far as the pointer,
    // then widened by the margin.
    const QRect dropped = QRect(m_dragPoint - m_grabOffset + item->GetPictureOffset(m_scale),
                                item->GetPictureSize(m_scale))
                              .adjusted(-kDropMargin, -kDropMargin, kDropMargin, kDropMargin);
    const int winner = jv::grid::LargestOverlap(dropped, m_cellRects);
    if (winner < 0) return;
    // A winner past the visible cells is pulled back: with m_visibleCells at 4, cell 7 sends first
    // + 4 as the target.
    SendToOwner(WM_GRIDMOVEITEM, quintptr(first + dragged),
                first + std::min(winner, m_visibleCells));
  } else {
    EndPress();
  }
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so
// m_pressState stays 0 and the release that follows activates nothing.
void CKidGridWnd::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!m_inputEnabled || event->button() != Qt::LeftButton) return;
  SendToOwner(WM_GRIDDBLCLK, HitCell(event->position().toPoint()) >= 0 ? 1 : 0,
              reinterpret_cast<qintptr>(this));
}

void CKidGridWnd::BringAnchorIntoView() {
  const int anchor = m_selection.Anchor();
  if (anchor < 0 || m_stepSize <= 0) return;
  while (anchor < FirstVisibleItem() && m_scrollStep > 0) OnVScroll(SB_LINEUP, 0);
  while (anchor >= FirstVisibleItem() + m_pageSize) {
    const int before = m_scrollStep;
    OnVScroll(SB_LINEDOWN, 0);
    // At the end of the bar the step no longer changes, and without this the loop would never
    // finish.
    if (m_scrollStep == before) break;
  }
  InvalidateCell(anchor - FirstVisibleItem());
}

void CKidGridWnd::keyPressEvent(QKeyEvent* event) {
  if (!(m_style & GS_MULTISELECT)) return CGridWnd::keyPressEvent(event);
  const int key = event->key();
  if (m_style & GS_SCROLLBAR) {
    static const std::pair<int, int> kPaging[] = {{Qt::Key_PageUp, SB_PAGEUP},
                                                  {Qt::Key_PageDown, SB_PAGEDOWN},
                                                  {Qt::Key_End, SB_BOTTOM},
                                                  {Qt::Key_Home, SB_TOP}};
    for (const auto& [pagingKey, code] : kPaging) {
      if (key == pagingKey) return OnVScroll(code, 0);
    }
    const int anchor = m_selection.Anchor();
    int moved = -1;
    if (key == Qt::Key_Left) moved = anchor - 1;
    if (key == Qt::Key_Right) moved = anchor + 1;
    if (key == Qt::Key_Up) moved = anchor - m_stepSize;
    if (key == Qt::Key_Down) moved = anchor + m_stepSize;
    if (anchor >= 0 &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
      // Moves past either end stop at the first or last item: with 10 items, a step size of 4 and
      // the anchor at 8, Down gives 12 and selects 9.
      SelectItem(std::clamp(moved, 0, std::max(0, ItemCount() - 1)), 0);
      BringAnchorIntoView();
      return;
    }
  }
  // Reached by Delete, by arrows when there is no anchor, and by Home, End and the arrows on a
  // grid without GS_SCROLLBAR.
  static const int kOwnerKeys[] = {Qt::Key_End, Qt::Key_Home, Qt::Key_Left,  Qt::Key_Right,
                                   Qt::Key_Up,  Qt::Key_Down, Qt::Key_Delete};
  if (std::find(std::begin(kOwnerKeys), std::end(kOwnerKeys), key) != std::end(kOwnerKeys)) {
    if (parentWidget()) {
      GridKeyEvent message(this, key, event->modifiers(), event->isAutoRepeat());
      QCoreApplication::sendEvent(parentWidget(), &message);
    }
    return;
  }
  CGridWnd::keyPressEvent(event);
}

void CKidGridWnd::OnVScroll(int code, int position) {
  if (!(m_style & GS_SCROLLBAR) || !m_scrollBar) return;
  const int current = m_scrollBar->value();
  // SB_TOP has no case of its own: it and unknown codes keep this minimum.
  int next = m_scrollBar->minimum();
  switch (code) {
    case SB_LINEUP:
      next = current - 1;
      break;
    case SB_LINEDOWN:
      next = current + 1;
      break;
    case SB_PAGEUP:
      next = current - m_rows;
      break;
    case SB_PAGEDOWN:
      next = current + m_rows;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = position;
      break;
    case SB_BOTTOM:
      next = m_scrollBar->maximum();
      break;
    case SB_ENDSCROLL:
      next = current;
      break;
    default:
      break;
  }
  // Page Down from 4 with 3 rows and a maximum of 5 gives 7, cut to 5. ScrollTo is called only
  // when the step really changes.
  next = std::clamp(next, m_scrollBar->minimum(), m_scrollBar->maximum());
  m_scrollBar->setValue(next);
  if (next != current) ScrollTo(next);
}

void CKidGridWnd::dragEnterEvent(QDragEnterEvent* event) {
  if ((m_style & GS_ACCEPTFILES) && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CKidGridWnd::dropEvent(QDropEvent* event) {
  QStringList paths;
  // Only local files are passed on; a drop of web links alone is not accepted.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty() || !parentWidget()) return;
  event->acceptProposedAction();
  GridDropEvent message(this, paths);
  QCoreApplication::sendEvent(parentWidget(), &message);
}
