/*
 * The early returns leave the context without an image, so the destructor's validity test skips
 * the copy.
 */
#include "COffScreenPaintDC.h"

#include <QWidget>

COffScreenPaintDC::COffScreenPaintDC(QWidget* window, const QRect& paintRect) : m_paintDC(window) {
  if (paintRect.isEmpty()) return;
  m_offscreen = QImage(paintRect.size(), QImage::Format_RGB32);
  if (m_offscreen.isNull()) return;
  m_offscreen.fill(Qt::black);
  m_rect = paintRect;
  Open(&m_offscreen);
  // Window coordinates stay usable: the paint rectangle's corner maps to image pixel (0, 0).
  SetViewportOrg(-paintRect.topLeft());
}

COffScreenPaintDC::~COffScreenPaintDC() {
  if (IsValid()) m_paintDC.drawImage(m_rect.topLeft(), m_offscreen);
}
