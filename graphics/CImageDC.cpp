/*
 * Selects a bitmap into a drawing context and requests the desk palette; a null bitmap does
 * neither.
 */
#include "CImageDC.h"

#include "DBdc.h"
#include "DeskPaletteRequest.h"

CImageDC::CImageDC(QImage* bitmap) {
  Open(bitmap);
}

void CImageDC::Open(QImage* bitmap) {
  if (!bitmap || bitmap->isNull()) return;
  SelectImage(bitmap);
  jv::RequestDeskPalette(*this);
}

void CImageDC::FillDBdc(DBdc* target) {
  target->dc_ = this;
  target->rect_ = m_rect;
}
