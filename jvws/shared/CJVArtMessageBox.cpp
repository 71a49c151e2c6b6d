/*
 * Lays a string-table message over the picture that the base dialog paints. The constructor fixes
 * the text and scales the font once, and each paint measures the text again to place it.
 */
#include "CJVArtMessageBox.h"

#include <QFontMetrics>
#include <QPainter>

#include "StringTable.h"

namespace {

// The text box of picture 1055, in its own pixels.
const QRect kTextBox(QPoint(150, 28), QPoint(416, 114) - QPoint(1, 1));
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

CJVArtMessageBox::CJVArtMessageBox(QWidget* parent, const LOGFONTA* font, int scale,
                                   unsigned messageId, const jv::ResourceModule& resources,
                                   const ArtButtonSpec* yes, const ArtButtonSpec* no)
    : CConfirmationDlg(parent, scale, kBoxPicture, yes, no, resources),
      m_logFont(*font),
      m_message(QString::fromStdString(jv::StringTable::text(messageId))) {
  LOGFONTA scaled = m_logFont;
  scaled.lfHeight *= scale;
  m_font = jv::FontFromLogFont(scaled);
}

QRect CJVArtMessageBox::GetMessageRect() const {
  const int s = GetScale();
  const QRect box(kTextBox.topLeft() * s, kTextBox.size() * s);
  const QRect measured = QFontMetrics(m_font).boundingRect(box, kTextFlags, m_message);
  // At scale 1 the box is 86 pixels high, so a text 40 high leaves 46 free and starts 23 below the
  // top.
  const int free = qMax(0, box.height() - measured.height());
  return QRect(box.left(), box.top() + free / 2, box.width(), measured.height());
}

void CJVArtMessageBox::paintEvent(QPaintEvent* event) {
  // The base paints first, since its picture would otherwise cover the text.
  CConfirmationDlg::paintEvent(event);
  QPainter painter(this);
  painter.setFont(m_font);
  painter.setPen(Qt::black);
  painter.drawText(GetMessageRect(), kTextFlags, m_message);
}
