/*
 * Writes today's month and day over the accessory's picture and opens the calendar window on a
 * click. Load copies the theme's record into m_record and then sets the two texts, and DateBox,
 * DateFont and Paint work from these. Without a record the day text stays empty, so DateBox is
 * null and Paint adds nothing to the base picture.
 */
#include "CCalendar.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include "LOGFONTA.h"
#include "MonthFacts.h"

// Shared by all calendar accessories: it holds the window opened last and turns null when that
// window is deleted.
QPointer<QWidget> CCalendar::m_this;

CCalendar::CCalendar(QWidget* deskWindow) : CAccessory(deskWindow, kCalendarAccessory) {}

CCalendar::~CCalendar() = default;

bool CCalendar::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                     int pictureOffset, int soundOffset, QPoint position, int mode,
                     QString alternateProgram, jv::ResourceModule theme,
                     jv::ResourceModule library) {
  const bool loaded =
      CAccessory::Load(deskWindow, deskInfo, std::move(kidName), pictureOffset, soundOffset,
                       position, mode, std::move(alternateProgram), theme, std::move(library));
  const std::optional<jv::calendar::CalendarRecord> record =
      jv::calendar::ReadCalendarRecord(theme);
  if (!record) return loaded;
  // Must come before SetDate, which looks the month's abbreviation up in m_record.
  m_record = *record;
  const jv::calendar::CalendarDate today = jv::calendar::Today();
  SetDate(today.month, today.day);
  return loaded;
}

void CCalendar::SetDate(int month, int day) {
  m_monthText = m_record.MonthAbbreviation(month);
  m_dayText = QString::number(day);
}

QRect CCalendar::DateBox(int scale) const {
  if (m_dayText.isEmpty()) return QRect();
  // The record's right and bottom edges lie outside the box, but QRect counts its corner as
  // inside, hence the minus one. At scale 2, edges 10 and 30 give offsets 20 to 59, a width of 40.
  return QRect(m_position + scale * QPoint(m_record.left, m_record.top),
               m_position + scale * QPoint(m_record.right, m_record.bottom) - QPoint(1, 1));
}

QFont CCalendar::DateFont(int scale) const {
  LOGFONTA description = jv::MakeLogFont("Arial", scale * m_record.fontHeight, jv::FF_SWISS);
  description.lfWeight = m_record.bold ? 700 : 400;
  return jv::FontFromLogFont(description);
}

void CCalendar::Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) {
  CAccessory::Paint(dc, dimmed, scale, deskWindow);
  const QRect box = DateBox(scale);
  if (box.isNull() || !dc || !dc->IsValid()) return;
  // The month in the upper half, the day in the lower one, each centred across, not clipped.
  const int half = (m_record.bottom - m_record.top) * scale / 2;
  const QRect upper(box.left(), box.top(), box.width(), half);
  const QRect lower(box.left(), box.top() + half, box.width(), half);
  QPainter painter(dc->Image());
  // The box is in desk-window coordinates, while the image begins at the clip box's corner. With a
  // clip corner at (100, 50), window point (120, 60) lands on image point (20, 10).
  painter.translate(-dc->GetClipBox().topLeft());
  painter.setFont(DateFont(scale));
  painter.setPen(Qt::black);
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
  painter.drawText(upper, flags, m_monthText);
  painter.drawText(lower, flags, m_dayText);
}

void CCalendar::DoAction() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_this = CreateCalendarWindow(this);
  QApplication::restoreOverrideCursor();
}
