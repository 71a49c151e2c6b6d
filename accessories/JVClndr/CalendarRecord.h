// The theme's calendar record (CALENINF "IDR_CALENRES", in the theme library): where the date
// goes in the calendar picture and the month abbreviations.
//   0   int32 ×4  box left, top, right, bottom (design pixels of the theme)
//   16  int32     font height
//   20  int32     bold flag (non-zero: bold)
//   24  text      twelve abbreviations, January first, each followed by ",", then a NUL;
//                 Windows-1252 bytes
// Every read stays inside the record: a record shorter than its numbers, or whose text has no
// NUL before the record ends, is truncated and gives no date.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <optional>

#include "ResourceModule.h"

namespace jv::calendar {

struct CalendarRecord {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int fontHeight = 0;
  bool bold = false;
  QByteArray monthText;  // up to (not including) the NUL

  // Month 1..12's abbreviation: its entry of the text, cut to 86 bytes; empty when the text
  // has fewer entries.
  QString MonthAbbreviation(int month) const;
};

std::optional<CalendarRecord> ParseCalendarRecord(QByteArrayView bytes);
// The record of a theme library; none when it has none or a truncated one.
std::optional<CalendarRecord> ReadCalendarRecord(const ResourceModule& theme);

}  // namespace jv::calendar
