/*
 * Paints the covering once into an image of the window's size and copies the exposed part from it
 * at each paint, so the pattern is drawn again only after a resize.
 */
#include "CBorderWnd.h"

#include <QPaintEvent>
#include <QPainter>

#include "CImageDC.h"
#include "TileBorderPattern.h"

CBorderWnd::CBorderWnd(QWidget* parent) : QWidget(parent) {
  // Qt then skips clearing the background, so paintEvent must cover the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CBorderWnd::CBorderWnd(jv::ColorRef colour, QWidget* parent)
    : QWidget(parent), m_solid(true), m_colour(colour) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBorderWnd::paintEvent(QPaintEvent* event) {
  if (m_painted.size() != size()) {
    m_painted = QImage(size(), QImage::Format_RGB32);
    m_painted.fill(Qt::black);
    CImageDC dc(&m_painted);
    if (m_solid) {
      FillWithColour(&dc, m_colour);
    } else {
      TileBorderPattern(&dc, nullptr, nullptr);
    }
  }
  QPainter(this).drawImage(event->rect(), m_painted, event->rect());
}
