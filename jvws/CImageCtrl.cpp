/*
 * Each paint composes the button face and the stretched picture in an off-screen buffer, then
 * copies the exposed part to the widget.
 */
#include "CImageCtrl.h"

#include <QPaintEvent>
#include <QPainter>

#include "CImage.h"
#include "CImageDC.h"

CImageCtrl::CImageCtrl(bool transparent, QWidget* parent)
    : QWidget(parent), m_transparent(transparent) {
  // Qt then skips erasing the background, so paintEvent must cover every exposed pixel, even
  // without a picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept, so pass null before the picture is destroyed.
void CImageCtrl::SetImage(CImage* picture) {
  m_picture = picture;
  update();
}

void CImageCtrl::paintEvent(QPaintEvent* event) {
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(palette().color(QPalette::Button));
  if (m_picture && m_picture->IsLoaded()) {
    // A picture masked here is unmasked again; one that came with a mask keeps it.
    const bool maskHere = m_transparent && !m_picture->GetMask();
    if (maskHere) m_picture->Mask();
    CImageDC dc(&buffer);
    m_picture->SimpleStretchPaint(&dc, rect());
    if (maskHere) m_picture->UnMask();
  }
  QPainter(this).drawImage(event->rect(), buffer, event->rect());
}
