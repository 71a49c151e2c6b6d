/*
 * Reads dates in several written forms into _HTTPDate objects and checks the time value, the zone,
 * the broken-down fields and the printed texts. The time value is in seconds since 1970 in
 * universal time, and comparison and arithmetic work on it alone. The current time comes from a
 * clock that the tests set by hand. For unreadable input, a fixture runs the message manager in a
 * temporary folder and searches the log it writes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include "MIQGlobals.h"
#include "ManualClock.h"
#include "MessageManager.h"
#include "TempWorkFolder.h"
#include "_HTTPDate.h"

namespace {

constexpr long kNov6 = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT

// The getters fill an output argument; this takes the getter as a member pointer so that each
// printed form can be compared in one expression.
std::string text(void (_HTTPDate::*get)(LiteString&) const, const _HTTPDate& date) {
  LiteString out;
  (date.*get)(out);
  return out.getStr();
}

struct DateCase {
  const char* text;
  long time;
  // Offset from universal time in hours, for example -8 for PST; 0 also when the text names no
  // zone.
  int zone;
};

class HTTPDateFormsTest : public testing::TestWithParam<DateCase> {};

TEST_P(HTTPDateFormsTest, ReadsTheForm) {
  _HTTPDate date(LiteString(GetParam().text));
  EXPECT_EQ(date.getTimeT(), GetParam().time);
  EXPECT_EQ(date.getTimeZone(), GetParam().zone);
}

// A four-digit year works in the dashed form too, and zone names match in any letter case.
// Unreadable text gives -1. So does midnight on 1 January 1970, whose time value would be 0. Year
// 05 becomes 2005 and year 99 stays 1999.
INSTANTIATE_TEST_SUITE_P(
    Forms, HTTPDateFormsTest,
    testing::Values(DateCase{"Sun, 06 Nov 1994 08:49:37 GMT", kNov6, 0},
                    DateCase{"Sun, 06 Nov 1994 08:49:37", kNov6, 0},
                    DateCase{"Sunday, 06-Nov-94 08:49:37 GMT", kNov6, 0},
                    DateCase{"Sunday, 06-Nov-1994 08:49:37", kNov6, 0},
                    DateCase{"Sun Nov  6 08:49:37 1994", kNov6, 0},
                    DateCase{"Sun Nov  6 08:49:37 1994 PST", kNov6, -8},
                    // The zone is kept apart; it never moves the time value.
                    DateCase{"Sun, 06 Nov 1994 08:49:37 EST", kNov6, -5},
                    DateCase{"Sun, 06 Nov 1994 08:49:37 haw", kNov6, -10},
                    // Two-digit years below 70 are of this century.
                    DateCase{"Saturday, 01-Jan-05 00:00:00 GMT", 1104537600, 0},
                    DateCase{"Friday, 31-Dec-99 23:59:59 GMT", 946684799, 0},
                    DateCase{"Thursday, 01-Jan-70 00:00:00 GMT", -1, 0}, DateCase{"", -1, 0},
                    DateCase{"yesterday", -1, 0}, DateCase{"Sun, 06 Nov 1994", -1, 0},
                    DateCase{"Sunday, 06Nov94 08:49:37 GMT", -1, 0},
                    DateCase{"Sunday, 99999999999-Nov-94 08:49:37 GMT", -1, 0}));

// The years lie at the limits of a 32-bit int, so the year arithmetic and the width of the printed
// number are both under strain. Each text must stay below 40 characters.
TEST(HTTPDate, ExtremeYearsPrintWithoutHarm) {
  for (const char* extreme :
       {"Sun, 06 Nov 2147483647 08:49:37 GMT", "Sun Nov  6 08:49:37 -2147483648",
        "Sunday, 06-Nov-2147483647 99:99:99 GMT"}) {
    _HTTPDate date{LiteString(extreme)};
    EXPECT_LT(text(&_HTTPDate::getAsString, date).size(), 40u) << extreme;
    EXPECT_LT(text(&_HTTPDate::getAsASCTimeString, date).size(), 40u) << extreme;
    EXPECT_LT(text(&_HTTPDate::getAsHTTPString, date).size(), 40u) << extreme;
  }
  _HTTPDate far(LiteString("Sun, 06 Nov 2147483647 08:49:37 GMT"));
  EXPECT_GT(far.getTimeT(), kNov6);
  // Years count from 1900, so the largest int gives 2147481747 here.
  EXPECT_EQ(far.getYear(), 2147483647 - 1900);
}

// Months count from 0, so November is 10; years count from 1900, so 1994 is 94; Sunday is weekday
// 0.
TEST(HTTPDate, FieldsAreTheUniversalTimeBreakdown) {
  _HTTPDate date(LiteString("Sunday, 06-Nov-94 08:49:37 GMT"));
  EXPECT_EQ(date.getDay(), 6);
  EXPECT_EQ(date.getMonth(), 10);
  EXPECT_EQ(date.getYear(), 94);
  EXPECT_EQ(date.getHour(), 8);
  EXPECT_EQ(date.getMin(), 49);
  EXPECT_EQ(date.getSec(), 37);
  EXPECT_EQ(date.getWDay(), 0);
}

// Dates read and printed the same whatever the machine's zone and its daylight-saving rules,
// even for an hour that local time skips.
TEST(HTTPDate, LocalTimeZoneChangesNothing) {
  // Copied into a string because the setenv call below may invalidate the pointer that getenv
  // returned.
  std::optional<std::string> previous;
  if (const char* tz = getenv("TZ")) previous = tz;
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  // Makes the C library take up the changed variable; it is called again after the old value is
  // put back.
  tzset();
  // In this zone clocks jump from 2:00 to 3:00 on that day, so a conversion through local time
  // would move 02:30.
  _HTTPDate skipped(LiteString("Sun, 08 Mar 2020 02:30:00 GMT"));
  _HTTPDate fromValue(kNov6);
  // The zone is restored before the checks, so later tests in this process don't inherit it; an
  // unset variable is unset again rather than made empty.
  if (previous) {
    setenv("TZ", previous->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(skipped.getTimeT(), 1583634600);
  EXPECT_EQ(skipped.getHour(), 2);
  EXPECT_EQ(skipped.getMin(), 30);
  EXPECT_EQ(text(&_HTTPDate::getAsHTTPString, fromValue), "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST(HTTPDate, Prints) {
  _HTTPDate date(kNov6);
  EXPECT_EQ(text(&_HTTPDate::getAsString, date), "06/11/1994 08:49:37 UTC");
  EXPECT_EQ(text(&_HTTPDate::getAsASCTimeString, date), "Sun Nov  6 08:49:37 1994\n");
  EXPECT_EQ(text(&_HTTPDate::getAsHTTPString, date), "Sun, 06 Nov 1994 08:49:37 GMT");
  // What the last two forms print can be read back to an equal date, the asctime form even with
  // its trailing line feed.
  EXPECT_EQ(_HTTPDate(LiteString(text(&_HTTPDate::getAsHTTPString, date).c_str())), date);
  EXPECT_EQ(_HTTPDate(LiteString(text(&_HTTPDate::getAsASCTimeString, date).c_str())), date);

  // A time value of 0 stands for no date and prints as zeros, not as the start of 1970. An
  // unreadable date prints as empty text in the HTTP form.
  _HTTPDate unset(0L);
  EXPECT_EQ(text(&_HTTPDate::getAsString, unset), "00/00/00 00:00:00 UTC");
  EXPECT_EQ(text(&_HTTPDate::getAsASCTimeString, unset), " Sun Jan 1 00:00:00 0000");
  _HTTPDate unreadable(LiteString("never"));
  EXPECT_EQ(text(&_HTTPDate::getAsHTTPString, unreadable), "");
}

TEST(HTTPDate, ComparesAndCountsByTimeValue) {
  _HTTPDate early(LiteString("Sun, 06 Nov 1994 08:49:37 GMT"));
  _HTTPDate late(LiteString("Sun Nov  6 08:50:37 1994"));
  // Names another zone but the same clock time, and still counts as equal because the zone doesn't
  // enter the time value.
  _HTTPDate sameAsEarly(LiteString("Sunday, 06-Nov-94 08:49:37 EST"));
  EXPECT_TRUE(early < late && early <= late && late > early && late >= early && early != late);
  EXPECT_TRUE(early == sameAsEarly && early <= sameAsEarly && early >= sameAsEarly);
  EXPECT_FALSE(early > late || early == late);
  EXPECT_EQ((late - early).getTimeT(), 60);
  // A date built from 3600 serves as a duration of one hour. The fields follow the sum: 08:49:37
  // becomes 09:49:37.
  _HTTPDate sum = early + _HTTPDate(3600L);
  EXPECT_EQ(sum.getTimeT(), kNov6 + 3600);
  EXPECT_EQ(sum.getHour(), 9);
}

TEST(HTTPDate, NowComesFromTheFrameworkClock) {
  ManualClock clock(kNov6);
  _HTTPDate now;
  // 61 seconds take 08:49:37 to 08:50:38, so the second date shows minute 50 while the first keeps
  // the time of its construction.
  clock.advance(61);
  _HTTPDate later;
  EXPECT_EQ(now.getTimeT(), kNov6);
  EXPECT_EQ(text(&_HTTPDate::getAsString, now), "06/11/1994 08:49:37 UTC");
  EXPECT_EQ(later.getMin(), 50);
  EXPECT_EQ(now.getTimeZone(), 0);
}

class HTTPDateRecordsTest : public testing::Test {
 protected:
  HTTPDateRecordsTest() { MessageManagerStart(); }
  // Ends the message manager before reading the file, so call it once per test and keep the result
  // if it is needed again.
  std::string log() {
    MessageManagerEnd();
    return TempWorkFolder::read("upmiq.log");
  }
  // Members are built before the constructor body runs, so the folder exists when the message
  // manager starts.
  TempWorkFolder folder;
};

// Two records are expected, one from the month lookup and one from the parser that called it,
// which quotes the whole text. The fields then read 0 and the time value is -1.
TEST_F(HTTPDateRecordsTest, UnknownMonthIsLoggedAndUnreadable) {
  _HTTPDate date(LiteString("Sun, 06 Foo 1994 08:49:37 GMT"));
  EXPECT_EQ(date.getTimeT(), -1);
  EXPECT_EQ(date.getDay(), 0);
  EXPECT_EQ(date.getYear(), 0);
  std::string written = log();
  EXPECT_NE(written.find(" Error  " + std::string(10, ' ') +
                         " _HTTPDate::strToTimeT() Can't parse date, month Foo is not rfc 1123 "
                         "or rfc 1036 compliant"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("_HTTPDate::parseRFC1123() Error generating internal format of time. "
                         "Sun, 06 Foo 1994 08:49:37 GMT"),
            std::string::npos)
      << written;
}

// Unlike an unknown month, an unknown zone doesn't make the date unreadable: it is logged and the
// time value stands.
TEST_F(HTTPDateRecordsTest, UnknownZoneIsLoggedAndKeepsOffsetZero) {
  _HTTPDate date(LiteString("Sun, 06 Nov 1994 08:49:37 XYZ"));
  EXPECT_EQ(date.getTimeT(), kNov6);
  EXPECT_EQ(date.getTimeZone(), 0);
  EXPECT_NE(log().find("setTimeZone() macro: Unknown time zone! = XYZ"), std::string::npos);
}

}  // namespace
