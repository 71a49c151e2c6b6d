/*
 * Turns the raw bytes of a theme's calendar resource into a record and cuts single month names out
 * of its comma-separated text. ReadCalendarRecord fetches the bytes and hands them to
 * ParseCalendarRecord, which checks the bounds before it reads. The text is copied into the
 * record, so MonthAbbreviation works without the resource bytes.
 */
#include "CalendarRecord.h"

#include <QtEndian>

#include "Resources.h"
#include "TextDecoding.h"

namespace jv::calendar {

namespace {

constexpr qsizetype kTextOffset = 24;
// The abbreviation buffer holds 86 characters and its NUL.
constexpr qsizetype kMaxAbbreviation = 86;

}  // namespace

QString CalendarRecord::MonthAbbreviation(int month) const {
  if (month < 1 || month > 12) return QString();
  qsizetype start = 0;
  for (int skipped = 0; skipped < month - 1; ++skipped) {
    const qsizetype comma = monthText.indexOf(',', start);
    // For "a,b" and month 3 the second search finds no comma and ends here; a start just past a
    // final comma gives an empty entry instead.
    if (comma < 0) return QString();
    start = comma + 1;
  }
  qsizetype end = monthText.indexOf(',', start);
  if (end < 0) end = monthText.size();
  const QByteArray entry = monthText.mid(start, std::min(end - start, kMaxAbbreviation));
  return QString::fromStdString(decodeWindows1252(entry.toStdString()));
}

std::optional<CalendarRecord> ParseCalendarRecord(QByteArrayView bytes) {
  if (bytes.size() < kTextOffset) return std::nullopt;
  const QByteArrayView text = bytes.sliced(kTextOffset);
  const qsizetype nul = text.indexOf('\0');
  if (nul < 0) return std::nullopt;
  // n counts int32s: value(5) reads bytes 20 to 23, the last ones before the text, which the size
  // check above covers.
  const auto value = [&bytes](int n) { return qFromLittleEndian<int32_t>(bytes.data() + 4 * n); };
  CalendarRecord record;
  record.left = value(0);
  record.top = value(1);
  record.right = value(2);
  record.bottom = value(3);
  record.fontHeight = value(4);
  record.bold = value(5) != 0;
  record.monthText = text.first(nul).toByteArray();
  return record;
}

std::optional<CalendarRecord> ReadCalendarRecord(const ResourceModule& theme) {
  if (theme.isEmpty()) return std::nullopt;
  const std::optional<QByteArray> bytes =
      Resources::dataIn(theme, QStringLiteral("CALENINF"), "IDR_CALENRES");
  if (!bytes) return std::nullopt;
  return ParseCalendarRecord(*bytes);
}

}  // namespace jv::calendar
