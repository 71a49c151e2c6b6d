/*
 * Turns a left double click into a signal and leaves other buttons to CImageButton.
 */
#include "CDoubleClickButton.h"

#include <QMouseEvent>

void CDoubleClickButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    event->accept();
    return;
  }
  CImageButton::mouseDoubleClickEvent(event);
}
