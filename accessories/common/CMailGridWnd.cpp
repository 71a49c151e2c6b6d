/*
 * Prepares a caption in two steps before painting it: the text is broken into lines, then a box is
 * measured around those lines. The box is kept in m_captionRects, so the stored area follows the
 * text last drawn for that cell. The pressed state adds no drawing here.
 */
#include "CMailGridWnd.h"

#include <QFontMetrics>
#include <QPainter>

CMailGridWnd::CMailGridWnd(CObList* items, int columns, int rows, int scale, const LOGFONTA* font,
                           unsigned style)
    : CBitmapGridWnd(items, columns, rows, scale, font, style) {
  SetCaptionColour(Qt::white);
}

QString CMailGridWnd::CaptionLines(const QString& caption) {
  QString text = caption;
  if (!text.contains(u'\n')) {
    // Just the first blank becomes a break, so "Jean Paul Roy" is written as "Jean" over "Paul
    // Roy", which still fits the two-line box.
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0) text[blank] = u'\n';
  }
  return text;
}

QRect CMailGridWnd::CaptionBox(const QRect& cell, const QString& text,
                               const QFontMetrics& metrics) const {
  const int lineHeight = metrics.height() + metrics.leading();
  // QRect::bottom() is the last row inside the cell, hence the + 1 before the gap.
  QRect box(QPoint(cell.left() - 10 * m_scale, cell.bottom() + 1 + 2 * m_scale),
            QSize(cell.width() + 20 * m_scale, 2 * lineHeight));
  int widest = 0;
  for (const QString& line : text.split(u'\n'))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  if (widest > box.width()) {
    // The right side takes the odd pixel: for a box 100 wide and a line of 107, grow is 7, the
    // left edge moves out 3 and the right 4.
    const int grow = widest - box.width();
    box.adjust(-grow / 2, 0, grow - grow / 2, 0);
  }
  return box;
}

bool CMailGridWnd::DrawCaption(int cell, QImage* buffer, const QString& caption) {
  if (caption.isEmpty() || cell < 0 || cell >= m_cellRects.size()) return true;
  const QString text = CaptionLines(caption);
  const QFontMetrics metrics(m_captionFont);
  const QRect box = CaptionBox(m_cellRects[cell], text, metrics);
  if (cell < m_captionRects.size()) m_captionRects[cell] = box;
  QPainter painter(buffer);
  painter.setFont(m_captionFont);
  painter.setPen(m_captionColour);
  // Plain text: a child's name or a message is never taken as markup or a mnemonic.
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
  return true;
}

bool CMailGridWnd::DrawPressed(CImage*, jv::RasterDC*, const QRect&) {
  return false;
}
