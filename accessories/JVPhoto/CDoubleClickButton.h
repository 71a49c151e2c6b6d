// A picture button that also reports a double click, as the undo button of the photo window
// does (a click undoes, a double click goes back to the picture as opened).
#pragma once

#include "CImageButton.h"

class CDoubleClickButton : public CImageButton {
  Q_OBJECT

 public:
  using CImageButton::CImageButton;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
