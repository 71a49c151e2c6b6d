// A window that draws one page of picture cells with captions, double-buffered: cells of grid
// items (CJoyvaleObject) from a list it does not own. It paints into an off-screen RGB32 image,
// so pictures, selection frames and the darkening of a pressed cell run as the system's raster
// operations do. Paging, input and layout are its derived classes'.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include "CObList.h"
#include "JvwsSharedExport.h"
#include "LOGFONTA.h"
#include "RasterDC.h"

class CImage;
class CJoyvaleObject;

class JVWSSHARED_EXPORT CGridWnd : public QWidget {
 public:
  CGridWnd(int scale, const LOGFONTA* font);
  ~CGridWnd() override;

  void SetBlackFrames(bool on) { m_blackFrames = on; }
  void SetCaptionColour(QColor colour) { m_captionColour = colour; }
  void SetClassBackground(const QBrush& brush) { m_classBackground = brush; }

  int GetScrollStep() const { return m_scrollStep; }
  int GetStepSize() const { return m_stepSize; }
  int GetPageSize() const { return m_pageSize; }
  int GetVisibleCells() const { return m_visibleCells; }
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  int GetScale() const { return m_scale; }
  // The index in the list of the first visible item.
  int FirstVisibleItem() const { return m_scrollStep * m_stepSize; }
  const QList<QRect>& CellRects() const { return m_cellRects; }
  const QList<QRect>& CaptionRects() const { return m_captionRects; }
  const QFont& CaptionFont() const { return m_captionFont; }
  CObList* Items() const { return m_items; }
  // The item of a visible cell; null for a cell or index outside the list.
  CJoyvaleObject* ItemAt(int cell) const;
  // The list's first item, whose sizes every cell takes; null for an empty list.
  CJoyvaleObject* FirstItem() const;
  int ItemCount() const;

  // Recounts the visible cells.
  virtual void UpdateVisibleCount();
  virtual void RecalcLayout() {}
  // True when it drew the caption itself.
  virtual bool DrawCaption(int cell, QImage* buffer, const QString& caption);
  // True when it drew the pressed cell itself; otherwise the grid darkens it.
  virtual bool DrawPressed(CImage* picture, jv::RasterDC* dc, const QRect& rect);
  virtual void PaintBackground(jv::RasterDC* dc, const QRect& area);
  virtual void InvalidateCell(int cell);

  // The checkerboard that darkens: rows alternately 0x55 and 0xAA.
  static constexpr jv::Pattern8 kCheckerboard = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

  // Darkens the picture's opaque pixels in the rectangle, or the whole rectangle for a picture
  // without mask, with the checkerboard.
  static void DimCellRect(jv::RasterDC* dc, CImage* picture, const QRect& rect);
  // The selection frame: black, a band of `width` (−1: from the cell's width) in the desk
  // palette's colour 52, black again.
  static void DrawCellFrame(jv::RasterDC* dc, const QRect& rect, int width);
  // The one-pixel outline of a rectangle.
  static void FrameRect(jv::RasterDC* dc, const QRect& rect, jv::ColorRef colour);
  // The font captions are written in: the description's height times the scale, less 35 %
  // above scale 1.
  static QFont ScaledCaptionFont(const LOGFONTA& font, int scale);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Before painting: the derived classes' recount.
  virtual void PreparePaint() {}
  // Whether a visible cell is drawn selected.
  virtual bool IsCellSelected(int) const { return false; }
  // Paints the moving picture of a drag; nothing unless dragging.
  virtual void PaintDrag(jv::RasterDC*) {}
  // Paints over the finished page, just before it is shown.
  virtual void PaintOverlay(jv::RasterDC*) {}
  // The area that painting cell i touches: its paint rectangle grown by 24 pixels.
  QRect CellPaintRect(int cell) const;
  // Sizes the rectangles to the page.
  void ResetCellRects();
  // Whether point lies in a visible cell's picture or caption; the cell or −1.
  int HitCell(const QPoint& point) const;
  bool CellHolds(int cell, const QPoint& point) const;
  // Asks the owner to select the desk palette into a drawing context.
  void SelectDeskPalette(jv::RasterDC* dc);
  int CaptionHeight() const;

  int m_stepSize = 0;
  int m_pressedCell = -1;
  int m_draggedCell = -1;
  int m_pressState = 0;
  bool m_blackFrames = false;
  QColor m_captionColour = Qt::black;
  int m_pageSize = 0;
  int m_itemCount = 0;
  int m_rows = 0;
  int m_columns = 0;
  int m_scrollStep = 0;
  int m_visibleCells = 0;
  int m_scale = 1;
  LOGFONTA m_font{};
  CObList* m_items = nullptr;
  QList<QRect> m_cellRects;
  QList<QRect> m_captionRects;
  QFont m_captionFont;
  bool m_rowsSpread = true;
  QBrush m_classBackground = QBrush(QColor(192, 192, 192));
  QImage m_buffer;
};
