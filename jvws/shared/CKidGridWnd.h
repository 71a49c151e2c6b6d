// A picture grid a child works: pages of cells, presses that darken a cell and activate it on
// release, selection with Shift and Ctrl, dragging, keys, a scroll bar when fitted to its
// window, and the messages that tell its owner (GridMessages.h).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>

#include "CGridWnd.h"
#include "GridSelection.h"

class QScrollBar;

// The grids' style bits.
enum GridStyle : unsigned {
  GS_TWOROWS = 0x01,           // at most two staggered rows (no perspective)
  GS_PERSPECTIVE = 0x02,       // cells high up drawn towards the middle
  GS_ACTIVATEONSELECT = 0x04,  // a selection change also activates the anchor
  GS_SCROLLBAR = 0x08,         // fitted to the window, a vertical scroll bar, paging keys
  GS_SELECTONCLICK = 0x10,
  GS_ACCEPTFILES = 0x20,
  GS_DRAGITEMS = 0x40,
  GS_MULTISELECT = 0x80,    // Shift and Ctrl selection, keyboard moves; a click only selects
  GS_CLICKTOGGLES = 0x100,  // with GS_MULTISELECT every click toggles
};

// The scroll bar's action codes.
enum ScrollCode : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

class JVWSSHARED_EXPORT CKidGridWnd : public CGridWnd {
 public:
  CKidGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font);
  ~CKidGridWnd() override;

  unsigned GetStyle() const { return m_style; }
  void SetStyle(unsigned style);
  bool IsInputEnabled() const { return m_inputEnabled; }
  int GetAnchor() const { return m_selection.Anchor(); }
  bool IsItemSelected(int index) const { return m_selection.IsSelected(index); }
  int GetLastClickedItem() const { return m_lastClicked; }
  int GetPressState() const { return m_pressState; }
  int GetPressedCell() const { return m_pressedCell; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }

  // Shows page `step`; nothing for the current, a negative or an empty step.
  virtual void ScrollTo(int step);
  virtual void EnableInput(bool on);
  virtual void OnPressedCellChanged() {}

  // One page on; true when the last page is shown.
  bool ScrollNext();
  // One page back; true when the first page is shown.
  bool ScrollPrevious();
  bool HasEarlierPage() const { return FirstVisibleItem() > 0; }
  bool HasLaterPage() const { return FirstVisibleItem() + m_pageSize < ItemCount(); }
  void ClearSelection(bool redraw);
  void SelectItem(int index, unsigned keys);
  // The background becomes the part of `picture` under the grid: from corner / scale, of the
  // grid's size / scale, stretched to the grid's size.
  void SetBackground(CImage* picture, QPoint corner, int scale);
  // A scroll bar action with the system's code; `position` for the thumb codes.
  void OnVScroll(int code, int position);

  void PaintBackground(jv::RasterDC* dc, const QRect& area) override;

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void PreparePaint() override;
  bool IsCellSelected(int cell) const override;
  void PaintDrag(jv::RasterDC* dc) override;
  // A new list (or none); back to the first page when asked.
  virtual void SetItems(CObList* items, bool firstPage);
  // The width left to the cells beside the scroll bar.
  int CellAreaWidth() const;
  void SetScrollRange(int maximum);
  void SendToOwner(int message, quintptr wParam, qintptr lParam);
  void PostActivate(int index);

  unsigned m_style = 0;
  bool m_inputEnabled = true;
  int m_lastClicked = -1;
  GridSelection m_selection;

 private:
  void EndPress();
  void BringAnchorIntoView();
  QRect DragRect(QPoint dragPoint) const;

  QImage m_background;
  QScrollBar* m_scrollBar = nullptr;
  QRect m_doubleClickRect;
  QPoint m_dragPoint;
  QPoint m_grabOffset;
  QSize m_dragSize;
};
