/*
 * Checks which start time TaskWindow::nextRun gives for a last run and a current time. Absolute
 * windows are tested with plain second counts, daily ones with local times, for which the fixture
 * moves the process to a zone with clock changes and afterwards puts the former zone back. A daily
 * window without usable days is also checked by the message it logs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include "MessageManager.h"
#include "TaskWindow.h"
#include "TempWorkFolder.h"

namespace {

constexpr long kNone = TaskWindow::kNone;

// Local wall-clock times of a zone with daylight-saving changes.
class TaskWindowTest : public testing::Test {
 protected:
  TaskWindowTest() {
    // The value is copied because setenv may overwrite what getenv returned. An empty optional
    // means TZ was not set, which differs from a TZ set to nothing.
    if (const char* tz = getenv("TZ")) previousZone_ = tz;
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
  ~TaskWindowTest() override {
    if (previousZone_) {
      setenv("TZ", previousZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static long at(int year, int month, int day, int hour, int minute) {
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // With -1, mktime takes daylight-saving time from the zone's rules, so the hour given is
    // wall-clock time in summer and winter.
    local.tm_isdst = -1;
    return static_cast<long>(mktime(&local));
  }
  // A daily window from 01:00 to 02:00, every 10 minutes.
  static TaskWindow daily(unsigned char days) {
    TaskWindow window;
    window.dailyBegin = 3600;
    window.dailyEnd = 7200;
    window.dailyFrequency = 600;
    window.hasDays = 1;
    window.days = days;
    return window;
  }

 private:
  std::optional<std::string> previousZone_;
};

TEST_F(TaskWindowTest, AnAbsoluteWindowRepeatsUntilItsEnd) {
  TaskWindow window;
  window.absoluteBegin = 1000;
  window.absoluteEnd = 5000;
  window.absoluteFrequency = 1500;
  // The end itself still counts: 3500 + 1500 gives 5000, but 4000 + 1500 is 5500 and so gives no
  // run.
  struct Case {
    long last, next;
  } cases[] = {{0, 1000}, {999, 1000}, {1000, 2500}, {3500, 5000}, {4000, kNone}, {5001, kNone}};
  for (const Case& c : cases) EXPECT_EQ(window.nextRun(c.last, 123456), c.next) << c.last;
}

TEST_F(TaskWindowTest, ADailyWindowRepeatsWithinTheDayThenMovesToTheNextDay) {
  const long wednesday = at(2024, 1, 10, 15, 0);
  // Bit 0 of the mask is Sunday, so 0x02 is Monday and 0x77 leaves out Wednesday. After 01:55 the
  // next step would be 02:05, past the end, so the run moves to the next allowed day. That is 22 h
  // 5 min later in the spring case and 24 h 5 min in the autumn one, so counting days as 86400
  // seconds would miss by an hour.
  struct Case {
    const char* name;
    unsigned char days;
    long last, next;
  } cases[] = {
      {"within the window", 0x7F, at(2024, 1, 10, 1, 45), at(2024, 1, 10, 1, 55)},
      {"past the window's end", 0x7F, at(2024, 1, 10, 1, 55), at(2024, 1, 11, 1, 0)},
      {"never run: today", 0x7F, 0, at(2024, 1, 10, 1, 0)},
      {"next Monday", 0x02, at(2024, 1, 10, 1, 0), at(2024, 1, 15, 1, 0)},
      {"the same weekday a week on", 0x08, at(2024, 1, 10, 1, 55), at(2024, 1, 17, 1, 0)},
      {"a day off", 0x77, at(2024, 1, 10, 1, 30), at(2024, 1, 11, 1, 0)},
      {"into spring's short night", 0x7F, at(2024, 3, 31, 1, 55), at(2024, 4, 1, 1, 0)},
      {"out of autumn's long night", 0x7F, at(2024, 10, 27, 1, 55), at(2024, 10, 28, 1, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(daily(c.days).nextRun(c.last, wednesday), c.next) << c.name;
}

TEST_F(TaskWindowTest, ADailyWindowWithoutDaysHasNoNextRun) {
  TempWorkFolder folder;
  MessageManagerStart();
  EXPECT_EQ(daily(0).nextRun(at(2024, 1, 10, 1, 55), at(2024, 1, 10, 15, 0)), kNone);
  // All seven day bits are set here, yet they do not count while hasDays is 0.
  TaskWindow withoutMask = daily(0x7F);
  withoutMask.hasDays = 0;
  EXPECT_EQ(withoutMask.nextRun(at(2024, 1, 10, 1, 55), at(2024, 1, 10, 15, 0)), kNone);
  MessageManagerEnd();
  EXPECT_NE(TempWorkFolder::read("upmiq.log")
                .find("SingleTask::calculateNextRun() Can't find a day to run on!!"),
            std::string::npos);
}

TEST_F(TaskWindowTest, NoWindowMeansNoRun) {
  EXPECT_EQ(TaskWindow().nextRun(0, 1700000000), kNone);
  EXPECT_EQ(TaskWindow().nextRun(1700000000, 1700000000), kNone);
}

}  // namespace
