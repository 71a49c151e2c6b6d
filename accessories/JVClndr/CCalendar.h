// The calendar accessory: the theme's wall calendar on the child's desk with today's month
// abbreviation and day written into the theme's date box; a click opens the calendar window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "CAccessory.h"
#include "CalendarRecord.h"

class QFont;

class CCalendar : public CAccessory {
 public:
  explicit CCalendar(QWidget* deskWindow);
  ~CCalendar() override;

  // Opens the calendar window over the desk (it shows itself and tells the desk when it
  // closes); does not wait for it.
  void DoAction() override;
  // The base load, then the theme's date box and today's date (fixed until the desk reloads
  // its accessories).
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override;
  // The picture, then the month over the day in the two halves of the date box, dimmed or not.
  void Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) override;

  // Takes the date shown on the desk from `month` (1..12) and `day` of the record's text.
  void SetDate(int month, int day);
  const QString& MonthText() const { return m_monthText; }
  const QString& DayText() const { return m_dayText; }
  // The date box in desk-window pixels at `scale`; empty without a calendar record.
  QRect DateBox(int scale) const;
  // The date's font at `scale`: Arial, `scale` × the record's height as cell height.
  QFont DateFont(int scale) const;

  // The window the last DoAction opened, while it is open.
  static QPointer<QWidget> m_this;

 private:
  // The theme's box and abbreviations; zero and empty when the theme has none.
  jv::calendar::CalendarRecord m_record;
  QString m_monthText;
  QString m_dayText;
};

// Makes the calendar window for `owner` over the owner's desk window and shows it; null when
// there is none, after telling the desk its accessory mode is over. Defined with the window.
QWidget* CreateCalendarWindow(CCalendar* owner);
