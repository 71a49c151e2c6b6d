/*
 * The constructor opens an image in the item's own pixel format; the destructor blits it back only
 * while this context is valid.
 */
#include "COffScreenItemDC.h"

#include <QWidget>

COffScreenItemDC::COffScreenItemDC(const QWidget& button, jv::RasterDC& itemDC) : m_itemDC(itemDC) {
  if (!itemDC.IsValid()) return;
  const QImage& like = *itemDC.Image();
  m_offscreen = QImage(button.rect().size(), like.format());
  if (m_offscreen.isNull()) return;
  m_offscreen.setColorTable(like.colorTable());
  m_offscreen.fill(Qt::black);
  m_rect = button.rect();
  Open(&m_offscreen);
  // Drawing keeps the button's coordinates: the rectangle's top-left corner lands on image pixel
  // (0, 0).
  SetViewportOrg(-m_rect.topLeft());
}

COffScreenItemDC::~COffScreenItemDC() {
  if (IsValid()) {
    m_itemDC.BitBlt(m_rect.x(), m_rect.y(), m_rect.width(), m_rect.height(), this, m_rect.x(),
                    m_rect.y(), jv::SRCCOPY);
  }
}
