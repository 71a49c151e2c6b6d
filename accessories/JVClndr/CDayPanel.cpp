/*
 * Draws the date box and the sticker box with a painter, while the note is an edit widget that
 * draws itself. Layout has to run before Paint, since it turns the scale 1 rectangles into the
 * ones used for drawing and for placing the edit box. Paint asks the month view for the month, the
 * selected day and its sticker each time and keeps no copy. NoteText and ShowNote convert between
 * the line ends of a stored note and those of the edit box.
 */
#include "CDayPanel.h"

#include <QPainter>

#include "CFieldEdit.h"
#include "CMonthView.h"
#include "CStickerBox.h"
#include "CalendarFont.h"
#include "LineLimiter.h"

namespace {

// Design rectangles at scale 1.
constexpr QRect kDateBox(20, 7, 194 - 20, 50 - 7);
constexpr QRect kStickerBox(15, 63, 67 - 15, 139 - 63);
constexpr QRect kNoteRect(81, 63, 198 - 81, 144 - 63);
const QColor kDateBoxColour(228, 108, 219);
const QColor kStickerBoxColour(255, 255, 0);
// The window's colour, behind the note too.
const QColor kNoteBackground(148, 190, 218);
constexpr int kNoteLines = 5;

// The size is scaled rather than the far corner, because QRect counts its bottom-right corner as
// inside: a width of 174 becomes exactly 348 at scale 2.
QRect Scaled(const QRect& rect, int s) {
  return QRect(rect.topLeft() * s, rect.size() * s);
}

// Edges as the system gives them: right and bottom outside.
int Right(const QRect& r) {
  return r.x() + r.width();
}
int Bottom(const QRect& r) {
  return r.y() + r.height();
}

}  // namespace

CDayPanel::CDayPanel(QWidget* window) : m_edit(new CFieldEdit(true, window)) {
  m_edit->setObjectName(QStringLiteral("note"));
  m_edit->SetTakesTabs(true);
  m_edit->hide();
  m_edit->setFrameShape(QFrame::NoFrame);
  m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Qt's default document margin would take room from the five lines, which share the whole height
  // of the note rectangle: 81 / 5 = 16 for each at scale 1.
  m_edit->document()->setDocumentMargin(0);
  QPalette palette = m_edit->palette();
  palette.setColor(QPalette::Base, kNoteBackground);
  palette.setColor(QPalette::Text, Qt::black);
  m_edit->setPalette(palette);
  new LineLimiter(m_edit);
}

void CDayPanel::Layout(int scale) {
  m_dateBox = Scaled(kDateBox, scale);
  m_stickerBox = Scaled(kStickerBox, scale);
  m_noteRect = Scaled(kNoteRect, scale);
  m_edit->setGeometry(m_noteRect);
  // The box has no frame: its client area is the note rectangle, laid out or not yet.
  m_edit->setFont(jv::calendar::CalendarFont(m_noteRect.height() / kNoteLines));
  m_edit->show();
}

void CDayPanel::Paint(QPainter& painter, const CMonthView& month,
                      const CStickerBox* stickers) const {
  painter.save();
  const int h = m_dateBox.height();
  const int big = int(0.55 * h);
  const int small = h - big - 2;
  const int n = int(0.33 * m_stickerBox.height());
  const QRect title(m_dateBox.x(), m_dateBox.y() + 1, m_dateBox.width(), big);
  // At scale 1 the date box is 43 high and ends at 50, so big is 23 and small is 18. The year
  // would start at 50 - 18 - 6 = 26, but the title ends at 31, so 31 is taken and the two do not
  // overlap.
  const int yearTop = std::max(Bottom(m_dateBox) - small - 6, Bottom(title));
  const QRect year(m_dateBox.x(), yearTop, m_dateBox.width(), Bottom(m_dateBox) - yearTop);

  painter.setPen(Qt::white);
  painter.setBrush(kDateBoxColour);
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height, so
  // the rectangle is shrunk to keep the outline inside the box.
  painter.drawRect(m_dateBox.adjusted(0, 0, -1, -1));
  const jv::calendar::DisplayedMonth shown = month.Displayed();
  painter.setPen(Qt::black);
  const int centred = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
  painter.setFont(jv::calendar::CalendarFont(-big));
  painter.drawText(title, centred, shown.Name());
  painter.setFont(jv::calendar::CalendarFont(-small));
  painter.drawText(year, centred, QString::number(shown.year));

  painter.setPen(Qt::white);
  painter.setBrush(kStickerBoxColour);
  painter.drawRect(m_stickerBox.adjusted(0, 0, -1, -1));
  // A QRect made from two points includes both, hence the (1, 1) taken off the second. At scale 1
  // n is 25, the band covers y 64 to 90, and Bottom gives 91.
  const QRect band(QPoint(m_stickerBox.x() + 1, m_stickerBox.y() + 1),
                   QPoint(Right(m_stickerBox) - 1, m_stickerBox.y() + 1 + n + 2) - QPoint(1, 1));
  painter.setPen(Qt::black);
  painter.setFont(jv::calendar::CalendarFont(-n));
  painter.drawText(band, centred, QString::number(month.SelectedDay()));

  if (const int sticker = month.GetSticker(); sticker && stickers) {
    const QSize size = stickers->StickerSize();
    const int bandBottom = Bottom(band);
    const int x = m_stickerBox.x() + (m_stickerBox.width() - size.width()) / 2;
    const int y = bandBottom + (Bottom(m_stickerBox) - bandBottom - size.height()) / 2;
    stickers->DrawSticker(sticker, painter, QPoint(x, y));
  }
  painter.restore();
}

QString CDayPanel::NoteText() const {
  QString text = m_edit->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void CDayPanel::ShowNote(const QString& note) {
  QString text = note;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // setPlainText emits textChanged just as typing does, so a listener has to tell a note being
  // shown from one being edited.
  m_edit->setPlainText(text);
  m_edit->moveCursor(QTextCursor::End);
}
