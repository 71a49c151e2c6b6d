// A picture grid that lays its cells out itself, from the first item's sizes: regular rows and
// columns, or two staggered rows, optionally in perspective; with GS_SCROLLBAR it fits its
// grid to its window and scrolls row by row.
#pragma once

#include "CKidGridWnd.h"

class JVWSSHARED_EXPORT CBitmapGridWnd : public CKidGridWnd {
 public:
  CBitmapGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font,
                 unsigned style);

  // Makes the grid a child of `parent` with that background, empty and hidden: the owner
  // places and shows it.
  void CreateGridWindow(const QBrush& background, QWidget* parent);
  void SetGrid(int rows, int columns);

  void RecalcLayout() override;
  void UpdateVisibleCount() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void PreparePaint() override;
  // GS_SCROLLBAR: as many cells as the window holds, one row a scroll step.
  void FitToWindow();
};
