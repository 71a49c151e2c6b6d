// The calendar list: building and rolling the fourteen months, the days of a month kept in
// order, and the month facts the views and the page share.
#include <gtest/gtest.h>

#include "CFullList.h"
#include "MonthFacts.h"

namespace jv::test {
namespace {

using calendar::MonthKey;

TEST(CalendarListTest, BuildsTheMonthBeforeAndThirteenAfter) {
  CFullList list;
  list.Build(1, 2025);
  ASSERT_EQ(list.GetCount(), 14);
  EXPECT_EQ(list.GetMonth(0)->Key(), MonthKey(12, 2024));
  EXPECT_EQ(list.GetMonth(1)->Key(), MonthKey(1, 2025));
  EXPECT_EQ(list.GetMonth(13)->Key(), MonthKey(1, 2026));
  EXPECT_TRUE(list.IsAligned(1, 2025));
}

}  // namespace
}  // namespace jv::test
