/*
 * Turns date text or a count of seconds into a time value with its UTC fields, and prints those
 * fields back. The text constructor tries three forms in turn. Each form splits the text with
 * sscanf, notes the zone and hands the parts to convert, which gets the seconds from strToTimeT
 * and stores them through setTime. A form that returns 0 has failed, and the next one is tried.
 */
#include "_HTTPDate.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "AsciiLower.h"
#include "FrameworkClock.h"
#include "FrameworkLog.h"

namespace {

struct Zone {
  const char* name;
  int offset;
};
constexpr Zone kZones[] = {{"gmt", 0},  {"utc", 0},  {"atl", -4}, {"est", -5}, {"cst", -6},
                           {"mst", -7}, {"pst", -8}, {"ala", -9}, {"haw", -10}};
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// Whether the text begins with the three lower-case letters of `name`, ignoring case.
bool startsWithName(const char* text, const char* name) {
  // A text shorter than three letters fails at its NUL, so nothing past its end is read. Longer
  // words pass on their first three letters: "November" matches "nov".
  for (int i = 0; i < 3; ++i) {
    if (asciiLower(text[i]) != name[i]) return false;
  }
  return true;
}

// Dates are written in English whatever the process locale says.
std::string formatTime(const char* format, const tm& fields) {
  // Made once, at the first call, and kept for the life of the process.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char text[128];
  // strftime_l returns 0 when the result does not fit, which gives an empty string.
  size_t length = strftime_l(text, sizeof text, format, &fields, cLocale);
  return std::string(text, length);
}

// The whole text as a decimal number.
bool readNumber(std::string_view text, int& value) {
  // from_chars skips no blanks and stops at the first non-digit, so the end check turns down
  // "94x"; empty or overflowing text fails through ec.
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

_HTTPDate::_HTTPDate(const LiteString& text) {
  const char* s = text.getStr();
  if (*s && (parseRFC1123(s) || parseRFC1036(s) || parseAsctime(s))) return;
  // A form may have set the zone before its date proved unusable, so the zone is cleared along
  // with the rest.
  time_ = -1;
  fields_ = tm{};
  timeZone_ = 0;
}

_HTTPDate::_HTTPDate() {
  parseNow();
}

_HTTPDate::_HTTPDate(long t) {
  setTime(t);
}

void _HTTPDate::getAsString(LiteString& out) const {
  if (time_ == 0) {
    out = "00/00/00 00:00:00 UTC";
    return;
  }
  char text[96];
  // After unreadable text the fields are all 0, which prints as "00/01/1900 00:00:00 UTC". The
  // long long constant keeps the year sum from overflowing an int.
  std::snprintf(text, sizeof text, "%02d/%02d/%04lld %02d:%02d:%02d UTC", fields_.tm_mday,
                fields_.tm_mon + 1, fields_.tm_year + 1900LL, fields_.tm_hour, fields_.tm_min,
                fields_.tm_sec);
  out = text;
}

void _HTTPDate::getAsASCTimeString(LiteString& out) const {
  out = time_ == 0 ? " Sun Jan 1 00:00:00 0000"
                   : formatTime("%a %b %e %H:%M:%S %Y\n", fields_).c_str();
}

void _HTTPDate::getAsHTTPString(LiteString& out) const {
  out = time_ == -1 ? "" : formatTime("%a, %d %b %Y %H:%M:%S GMT", fields_).c_str();
}

int _HTTPDate::parseRFC1123(const char* text) {
  // Each buffer is one byte larger than its width in the format, for the NUL.
  char weekday[16], month[16], zone[5];
  int day, year, hours, minutes, seconds;
  const char* format = "%15s %2d %15s %d %2d:%2d:%2d %4s";
  int fields =
      std::sscanf(text, format, weekday, &day, month, &year, &hours, &minutes, &seconds, zone);
  // Seven fields are enough, as the zone may be missing. An RFC 1036 text stops at four: "-Nov-94"
  // is taken as the month, 08 as the year, and the next number meets a ":".
  if (fields < 7) return 0;
  setTimeZone(fields == 8 ? zone : "GMT");
  return convert("_HTTPDate::parseRFC1123() Error generating internal format of time. %s", text,
                 day, month, year, hours, minutes, seconds);
}

int _HTTPDate::parseRFC1036(const char* text) {
  char weekday[16], date[32], zone[5];
  int hours, minutes, seconds;
  int fields = std::sscanf(text, "%15s %31s %2d:%2d:%2d %4s", weekday, date, &hours, &minutes,
                           &seconds, zone);
  if (fields < 5) return 0;
  // The date is day-month-year.
  std::string_view parts(date);
  // In "06-Nov-94" the hyphens are at 2 and 6, giving day 6, month "Nov" and year 94. With fewer
  // than two hyphens the form does not fit.
  size_t first = parts.find('-');
  size_t second = first == std::string_view::npos ? first : parts.find('-', first + 1);
  int day, year;
  if (second == std::string_view::npos || !readNumber(parts.substr(0, first), day) ||
      !readNumber(parts.substr(second + 1), year)) {
    return 0;
  }
  std::string month(parts.substr(first + 1, second - first - 1));
  // Two-digit years below 70 are of this century.
  long long fullYear = year;
  // 24 becomes 2024 and 94 becomes 1994, while a full year such as 1994 stays as it is.
  if (year >= 0 && year < 70) {
    fullYear += 2000;
  } else if (year < 1900) {
    fullYear += 1900;
  }
  setTimeZone(fields == 6 ? zone : "GMT");
  return convert("_HTTPDate::parseRFC1036() Error generating internal format of time. %s", text,
                 day, month.c_str(), fullYear, hours, minutes, seconds);
}

int _HTTPDate::parseAsctime(const char* text) {
  char weekday[16], month[16], zone[5];
  int day, year, hours, minutes, seconds;
  const char* format = "%15s %15s %d %2d:%2d:%2d %d %4s";
  int fields =
      std::sscanf(text, format, weekday, month, &day, &hours, &minutes, &seconds, &year, zone);
  // The year is the seventh field here, so only the zone after it may be missing.
  if (fields < 7) return 0;
  setTimeZone(fields == 8 ? zone : "GMT");
  return convert("_HTTPDate::parseAsctime() Error generating internal format of time. %s", text,
                 day, month, year, hours, minutes, seconds);
}

int _HTTPDate::convert(const char* form, const char* text, int day, const char* month,
                       long long year, int hours, int minutes, int seconds) {
  long t = strToTimeT(day, month, year, hours, minutes, seconds);
  // strToTimeT reports its failures as 0, so that value cannot stand for a date read from text.
  if (t <= 0) {
    LogError(form, text);
    return 0;
  }
  setTime(t);
  return 1;
}

long _HTTPDate::strToTimeT(int day, const char* month, long long year, int hours, int minutes,
                           int seconds) {
  int monthIndex = 0;
  while (monthIndex < 12 && !startsWithName(month, kMonths[monthIndex])) ++monthIndex;
  if (monthIndex == 12) {
    LogError(
        "_HTTPDate::strToTimeT() Can't parse date, month %s is not rfc 1123 or rfc 1036 "
        "compliant",
        month);
    return 0;
  }
  // tm_year is an int, so the range is checked before the cast below.
  if (year - 1900 < INT_MIN || year - 1900 > INT_MAX) return 0;
  tm fields{};
  fields.tm_sec = seconds;
  fields.tm_min = minutes;
  fields.tm_hour = hours;
  fields.tm_mday = day;
  fields.tm_mon = monthIndex;
  fields.tm_year = static_cast<int>(year - 1900);
  // timegm takes the fields as UTC, unlike mktime. It carries excess over instead of refusing it:
  // 31 Feb 2023 becomes 3 Mar 2023.
  time_t t = timegm(&fields);
  return t > 0 ? static_cast<long>(t) : 0;
}

void _HTTPDate::setTimeZone(const char* zone) {
  for (const Zone& known : kZones) {
    if (startsWithName(zone, known.name)) {
      timeZone_ = known.offset;
      return;
    }
  }
  // An unknown zone is only logged: timeZone_ keeps its value and the date is still read.
  LogError("setTimeZone() macro: Unknown time zone! = %s", zone);
}

bool _HTTPDate::setTime(long t) {
  time_ = t;
  time_t value = t;
  // gmtime_r returns null when the year does not fit tm_year; time_ keeps the given value even
  // then.
  if (gmtime_r(&value, &fields_)) return true;
  fields_ = tm{};
  return false;
}

void _HTTPDate::parseNow() {
  if (setTime(FrameworkClock::current().now())) return;
  std::cerr << "Error building 'current' time object." << std::endl;
  time_ = -1;
}
