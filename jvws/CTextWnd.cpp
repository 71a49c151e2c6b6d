/*
 * Paints a short text, wrapped and centred at the top, in a bordered box that never takes the
 * focus.
 */
#include "CTextWnd.h"

#include <QPainter>

#include "CGridWnd.h"

CTextWnd::CTextWnd(const LOGFONTA* font, int scale, QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_font(CGridWnd::ScaledCaptionFont(*font, scale)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void CTextWnd::SetText(const QString& text) {
  m_text = text;
  update();
}

void CTextWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(m_backgroundColour);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
  // shrunk to stay inside.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(m_font);
  painter.setPen(m_textColour);
  painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
