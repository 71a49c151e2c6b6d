// Double-buffered painting of a window: made in the window's paintEvent, it draws into an
// off-screen RGB32 image of the paint rectangle (in window coordinates) and copies it to the
// window when it goes away. With an empty paint rectangle it makes no image, is not valid
// and copies nothing.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "CImageDC.h"

class QWidget;

class COffScreenPaintDC : public CImageDC {
 public:
  COffScreenPaintDC(QWidget* window, const QRect& paintRect);
  ~COffScreenPaintDC();

  const QRect& GetWinPaintRect() const { return m_rect; }
  // The window's own painter.
  QPainter& GetPaintDC() { return m_paintDC; }

 private:
  QPainter m_paintDC;
  QImage m_offscreen;
};
