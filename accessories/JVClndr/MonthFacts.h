// Calendar arithmetic shared by the calendar's month view, its day panel and its printed page:
// the facts of a month (weekday of the 1st, length, the sixth row), the month shown at an
// offset from the current one, where a day's cell lies, the French names, and where a sticker
// lies on the sticker sheet.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace jv::calendar {

// Today's month (1..12), day and year from the local calendar date.
struct CalendarDate {
  int month = 1;
  int day = 1;
  int year = 2000;
};
CalendarDate Today();

// Months as one number, so that consecutive months differ by 1.
constexpr int MonthKey(int month, int year) {
  return year * 12 + month;
}

struct MonthFacts {
  int firstWeekday = 0;  // of day 1: 0 = Sunday .. 6 = Saturday
  int length = 31;       // days in the month

  // The month spills into a sixth row, the extension below the grid's first column.
  bool NeedsSixthRow() const { return firstWeekday + length > 35; }
  // Cells of the sixth row: 0, 1 (the last day) or 2 (days 30 and 31).
  int ExtensionCells() const { return NeedsSixthRow() ? firstWeekday + length - 35 : 0; }
  // Where day `day` (1..length) lies in the grid: x the column (weekday), y the row (0..5).
  QPoint CellOf(int day) const;
  // The day in a cell, or -1 for a cell before day 1 or after the last.
  int DayAt(int column, int row) const;
};

// By the calendar alone (no time zone or daylight saving): month 1..12 of any year from 1.
bool IsLeapYear(int year);
int DaysInMonth(int month, int year);
MonthFacts FactsOf(int month, int year);

// The month shown at `offset` (-1..12) from the current month `today`.
struct DisplayedMonth {
  int nameIndex = 1;  // 0..13 wrapped to 0..12: 0 is December of the year before
  int month = 1;      // 1..12
  int year = 2000;    // the month's own year
  int listIndex = 1;  // its element of the calendar list: offset + 1

  QString Name() const;
  MonthFacts Facts() const { return FactsOf(month, year); }
};
DisplayedMonth DisplayedMonthAt(int offset, const CalendarDate& today);

// "Décembre", "Janvier" .. "Décembre" by index 0..12 (0 is December of the year before).
QString MonthName(int index);
// "Dim" .. "Sam" and "Dimanche" .. "Samedi", Sunday = 0.
QString ShortDayName(int weekday);
QString LongDayName(int weekday);

// Stickers: number k (1..80) is cell 1..20 of page 0..3; 1 is the eraser, never stored.
constexpr int kStickerPages = 4;
constexpr int kStickersPerPage = 20;
constexpr int kStickerColumns = 5;
constexpr int kStickerSize = 36;  // design pixels, on the sheet and on the screen at scale 1
constexpr int kEraserSticker = 1;
constexpr int kLastSticker = kStickerPages * kStickersPerPage;

constexpr int StickerNumber(int page, int cell) {
  return page * kStickersPerPage + cell;
}
// A number a day may hold: 0 (none) or 2..80.
constexpr bool IsStoredSticker(int k) {
  return k == 0 || (k > kEraserSticker && k <= kLastSticker);
}
// The sticker's 36 × 36 cell in its page (design pixels), and in the whole sheet (the four
// pages stacked); empty for a number outside 1..80, which draws nothing.
QRect StickerRectInPage(int k);
QRect StickerRectInSheet(int k);

}  // namespace jv::calendar
