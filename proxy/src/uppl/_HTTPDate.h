// _HTTPDate: a date of the HTTP side. It reads the three forms HTTP/1.0 allows (RFC 1123
// "Sun, 06 Nov 1994 08:49:37 GMT", RFC 1036 "Sunday, 06-Nov-94 08:49:37 GMT" and the C
// library's asctime "Sun Nov  6 08:49:37 1994"), compares dates and prints them.
//
// The time value counts seconds since 1970 in Universal Time, and the fields are its UTC
// breakdown, whatever the machine's time zone or daylight-saving rules. A zone named in the
// text is only kept as an offset in hours; it never moves the time value.
#pragma once

#include <ctime>

#include "LiteString.h"
#include "UpqExport.h"

class UPQ_EXPORT _HTTPDate {
 public:
  // Reads the text in the first form that fits; when none does, the time value is -1 and the
  // fields and the zone offset are 0.
  explicit _HTTPDate(const LiteString& text);
  // The current time of the framework's clock.
  _HTTPDate();
  // The given time value; zone offset 0.
  explicit _HTTPDate(long t);

  // Seconds since 1970; 0 when unset, -1 when the text could not be read.
  long getTimeT() const { return time_; }
  int getSec() const { return fields_.tm_sec; }
  int getMin() const { return fields_.tm_min; }
  int getHour() const { return fields_.tm_hour; }
  int getDay() const { return fields_.tm_mday; }
  // 0 to 11.
  int getMonth() const { return fields_.tm_mon; }
  // Years since 1900.
  int getYear() const { return fields_.tm_year; }
  int getWDay() const { return fields_.tm_wday; }
  // Hours from Universal Time of the zone named in the text.
  int getTimeZone() const { return timeZone_; }

  int operator==(const _HTTPDate& other) const { return time_ == other.time_; }
  int operator!=(const _HTTPDate& other) const { return time_ != other.time_; }
  int operator<(const _HTTPDate& other) const { return time_ < other.time_; }
  int operator<=(const _HTTPDate& other) const { return time_ <= other.time_; }
  int operator>(const _HTTPDate& other) const { return time_ > other.time_; }
  int operator>=(const _HTTPDate& other) const { return time_ >= other.time_; }
  _HTTPDate operator-(const _HTTPDate& other) const { return _HTTPDate(time_ - other.time_); }
  _HTTPDate operator+(const _HTTPDate& other) const { return _HTTPDate(time_ + other.time_); }

  // "dd/mm/yyyy hh:mm:ss UTC" for pages; "00/00/00 00:00:00 UTC" when unset.
  void getAsString(LiteString& out) const;
  // The asctime form with its line end; " Sun Jan 1 00:00:00 0000" when unset.
  void getAsASCTimeString(LiteString& out) const;
  // The RFC 1123 form that "Date:" and other HTTP date headers carry; empty when the text
  // could not be read.
  void getAsHTTPString(LiteString& out) const;

 private:
  int parseRFC1123(const char* text);
  int parseRFC1036(const char* text);
  int parseAsctime(const char* text);
  // Stores the time of the fields read by a form; 0 (with the form's error record) when they
  // make no time after 1970.
  int convert(const char* form, const char* text, int day, const char* month, long long year,
              int hours, int minutes, int seconds);
  // Seconds since 1970 of a UTC date; 0 for an unknown month or a date not after 1970.
  long strToTimeT(int day, const char* month, long long year, int hours, int minutes, int seconds);
  void setTimeZone(const char* zone);
  // Sets the time value and its fields; false (fields 0) when it has no breakdown.
  bool setTime(long t);
  void parseNow();

  long time_ = 0;
  tm fields_{};
  int timeZone_ = 0;
};
