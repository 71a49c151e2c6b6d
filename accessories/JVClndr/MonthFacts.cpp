/*
 * Works out where days and stickers lie and which month an offset leads to, with plain integer
 * arithmetic on values passed in; only Today reads the clock. DisplayedMonthAt turns an offset
 * into a month and year, FactsOf turns those into a first weekday and a length, and CellOf and
 * DayAt use these to map between days and grid cells.
 */
#include "MonthFacts.h"

#include <QDate>
#include <array>
#include <chrono>

namespace jv::calendar {

namespace {

// December stands at both ends so that a month number 1..12 is its own index and 0 can mean the
// month before January.
constexpr std::array<const char*, 13> kMonthNames = {
    "Décembre", "Janvier", "Février",   "Mars",    "Avril",    "Mai",     "Juin",
    "Juillet",  "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
constexpr std::array<const char*, 7> kShortDayNames = {"Dim", "Lun", "Mar", "Mer",
                                                       "Jeu", "Ven", "Sam"};
constexpr std::array<const char*, 7> kLongDayNames = {"Dimanche", "Lundi",    "Mardi", "Mercredi",
                                                      "Jeudi",    "Vendredi", "Samedi"};

}  // namespace

CalendarDate Today() {
  const QDate date = QDate::currentDate();
  return {date.month(), date.day(), date.year()};
}

// With the 1st on a Friday (5), day 1 is cell 5, so column 5 of row 0, and day 31 is cell 35, so
// column 0 of row 5.
QPoint MonthFacts::CellOf(int day) const {
  const int cell = firstWeekday + day - 1;
  return {cell % 7, cell / 7};
}

// The inverse of CellOf: with firstWeekday 5, column 6 of row 0 gives 0 + 6 + 1 - 5 = day 2.
int MonthFacts::DayAt(int column, int row) const {
  const int day = row * 7 + column + 1 - firstWeekday;
  return day >= 1 && day <= length ? day : -1;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

MonthFacts FactsOf(int month, int year) {
  using namespace std::chrono;
  // Unlike DaysInMonth, this does not check the month, so the caller must pass 1..12.
  const sys_days first = year_month_day(std::chrono::year(year), std::chrono::month(month), 1d);
  return {static_cast<int>(weekday(first).c_encoding()), DaysInMonth(month, year)};
}

QString DisplayedMonth::Name() const {
  return MonthName(nameIndex);
}

DisplayedMonth DisplayedMonthAt(int offset, const CalendarDate& today) {
  DisplayedMonth shown;
  // A month 1..12 and an offset -1..12 give 0..24, so one step of a year either way is enough:
  // January - 1 is 0, December + 12 is 24.
  const int m = today.month + offset;
  shown.listIndex = offset + 1;
  if (m <= 0) {
    shown.nameIndex = 0;
    shown.month = 12;
    shown.year = today.year - 1;
  } else if (m <= 12) {
    shown.nameIndex = m;
    shown.month = m;
    shown.year = today.year;
  } else {
    shown.nameIndex = m - 12;
    shown.month = m - 12;
    shown.year = today.year + 1;
  }
  return shown;
}

QString MonthName(int index) {
  if (index < 0 || index > 12) return QString();
  return QString::fromUtf8(kMonthNames[index]);
}

QString ShortDayName(int weekday) {
  if (weekday < 0 || weekday > 6) return QString();
  return QString::fromUtf8(kShortDayNames[weekday]);
}

QString LongDayName(int weekday) {
  if (weekday < 0 || weekday > 6) return QString();
  return QString::fromUtf8(kLongDayNames[weekday]);
}

QRect StickerRectInPage(int k) {
  if (k < 1 || k > kLastSticker) return QRect();
  const int cell = (k - 1) % kStickersPerPage;  // 0-based: cell n - 1
  return QRect((cell % kStickerColumns) * kStickerSize, (cell / kStickerColumns) * kStickerSize,
               kStickerSize, kStickerSize);
}

QRect StickerRectInSheet(int k) {
  const QRect inPage = StickerRectInPage(k);
  if (inPage.isEmpty()) return inPage;
  // Four rows of 36 make a page 144 high, so sticker 21, the first of page 1, starts at y = 144.
  const int pageHeight = kStickerSize * (kStickersPerPage / kStickerColumns);
  return inPage.translated(0, ((k - 1) / kStickersPerPage) * pageHeight);
}

}  // namespace jv::calendar
