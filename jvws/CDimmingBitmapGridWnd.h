// A shelf of the desk: a picture grid that spreads its few tiles evenly over its width, pages
// together with the other shelves, fits captions under the tiles (cutting them with "..."),
// shows the whole caption of the tile under the pointer in a pop-up label, and is hatched
// while the desk is in accessory mode.
#pragma once

#include <QFontMetrics>
#include <functional>

#include "CBitmapGridWnd.h"

class CTextWnd;

class CDimmingBitmapGridWnd : public CBitmapGridWnd {
 public:
  CDimmingBitmapGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font,
                        unsigned style);
  ~CDimmingBitmapGridWnd() override;

  // What the shelf asks of its desk: whether it is in accessory mode, and whether pop-up labels
  // may show (the child may run several programs, or none runs).
  void SetDeskState(std::function<bool()> accessoryMode, std::function<bool()> labelsAllowed);

  int GetShelfGap() const { return m_shelfGap; }
  int GetHoverCell() const { return m_hoverCell; }
  CTextWnd* PopupLabel() const { return m_label; }

  void RecalcLayout() override;
  bool DrawCaption(int cell, QImage* buffer, const QString& caption) override;
  // Accepts a step beyond the shelf's items: it shows an empty shelf.
  void ScrollTo(int step) override;
  void EnableInput(bool on) override;

  // The caption shortened to the area's lines with "...".
  static QString FitCaption(const QString& caption, const QFontMetrics& metrics, const QRect& area);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void PaintOverlay(jv::RasterDC* dc) override;

 private:
  bool InAccessoryMode() const { return m_accessoryMode && m_accessoryMode(); }
  void ShowLabel(const QString& caption, QPoint at, QSize needed);
  void DestroyLabel();
  void LeaveHover();

  int m_shelfGap = 0;
  int m_hoverCell = -1;
  CTextWnd* m_label = nullptr;
  std::function<bool()> m_accessoryMode;
  std::function<bool()> m_labelsAllowed;
};
