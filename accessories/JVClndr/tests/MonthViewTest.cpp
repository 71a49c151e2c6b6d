// The month view without a window: the day a click hits, the selected day kept inside the
// month, the month an offset shows and the arrows' state, and what a change of the note does.
#include <gtest/gtest.h>

#include "CCellGrid.h"
#include "CMonthView.h"
#include "NoteChange.h"

namespace jv::calendar {
namespace {

// The month view of the standard window at scale 1, showing the current month.
class MonthViewTest : public ::testing::Test {
 protected:
  static CMonthView Shown(CalendarDate today) {
    CMonthView view(today, 1, ResourceModule());
    view.Layout(QRect(11, 8, 513, 384), 183);
    EXPECT_TRUE(view.ChangeMonth(0));
    return view;
  }
  // The middle of the slot in `column` and `row` of the grid (210, 39)..(525, 324).
  static QPoint Slot(int column, int row) { return {210 + 45 * column + 22, 39 + 57 * row + 28}; }
};

TEST_F(MonthViewTest, ClicksHitDaysOnlyInsideTheMonth) {
  const CMonthView march = Shown({3, 1, 2024});  // from a Friday, 31 days: a sixth row
  const CMonthView sept = Shown({9, 1, 2024});   // from a Sunday, 30 days
  const CMonthView june = Shown({6, 1, 2024});   // from a Saturday, 30 days: a sixth row
  struct Case {
    const CMonthView* view;
    QPoint point;
    int day;
  } const cases[] = {
      {&march, Slot(0, 0), -1},  // before day 1
      {&march, Slot(4, 0), -1},
      {&march, Slot(5, 0), 1},
      {&march, {210 + 5 * 45, 39}, 1},  // the slot's corner
      {&march, {210 + 7 * 45 - 1, 39 + 57 - 1}, 2},
      {&march, Slot(2, 4), 26},
      {&march, Slot(0, 5), 31},          // the sixth row
      {&march, Slot(1, 5), -1},          // after the last day
      {&march, {209, 100}, -1},          // left of the grid
      {&march, {300, 39 + 6 * 57}, -1},  // below the sixth row
      {&sept, Slot(0, 0), 1},
      {&sept, Slot(1, 4), 30},
      {&sept, Slot(2, 4), -1},  // after the last day
      {&sept, Slot(0, 5), -1},  // no sixth row
      {&june, Slot(6, 0), 1},
      {&june, Slot(0, 5), 30},
      {&june, Slot(1, 5), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.view->HitDay(c.point), c.day)
        << c.view->Displayed().month << ": " << c.point.x() << "," << c.point.y();
  }
}

TEST_F(MonthViewTest, TheSelectedDayStaysInsideTheMonth) {
  struct Case {
    CalendarDate today;
    int steps;
    int month, year, selected;
  } const cases[] = {
      {{1, 31, 2024}, 1, 2, 2024, 29},   // into a leap February
      {{1, 31, 2023}, 1, 2, 2023, 28},   //
      {{1, 31, 2023}, 2, 3, 2023, 28},   // the clamped day stays when the month grows again
      {{3, 31, 2023}, -1, 2, 2023, 28},  //
      {{5, 31, 2024}, 1, 6, 2024, 30},   //
      {{5, 15, 2024}, 1, 6, 2024, 15},   //
  };
  for (const Case& c : cases) {
    CMonthView view = Shown(c.today);
    EXPECT_EQ(view.SelectedDay(), c.today.day);
    for (int i = 0; i < std::abs(c.steps); ++i) ASSERT_TRUE(view.ChangeMonth(c.steps > 0 ? 1 : -1));
    EXPECT_EQ(view.Displayed().month, c.month);
    EXPECT_EQ(view.Displayed().year, c.year);
    EXPECT_EQ(view.SelectedDay(), c.selected) << c.today.month << "/" << c.today.year;
    // Today puts the current month back with today selected.
    ASSERT_TRUE(view.ChangeMonth(0));
    EXPECT_EQ(view.SelectedDay(), c.today.day);
  }
}

TEST_F(MonthViewTest, OneMonthBackInJanuaryIsTheDecemberBefore) {
  CMonthView view = Shown({1, 10, 2025});
  ASSERT_TRUE(view.ChangeMonth(-1));
  EXPECT_EQ(view.Offset(), -1);
  EXPECT_EQ(view.Displayed().Name(), QString::fromUtf8("Décembre"));
  EXPECT_EQ(view.Displayed().nameIndex, 0);
  EXPECT_EQ(view.Displayed().year, 2024);
  EXPECT_EQ(view.Facts().length, 31);
  EXPECT_EQ(view.Facts().firstWeekday, 0);  // 1 December 2024 was a Sunday
}

TEST_F(MonthViewTest, TheMonthsEndOneBeforeAndTwelveAfter) {
  CMonthView view = Shown({7, 4, 2024});
  struct Case {
    int delta;
    bool moves;
    int offset;
    bool previous, next;
  } const cases[] = {
      {-1, true, -1, false, true},
      {-1, false, -1, false, true},
      {+1, true, 0, true, true},
      {+1, true, 1, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.ChangeMonth(c.delta), c.moves) << c.offset;
    EXPECT_EQ(view.Offset(), c.offset);
    EXPECT_EQ(CMonthView::ArrowStateAt(view.Offset()).previous, c.previous) << c.offset;
    EXPECT_EQ(CMonthView::ArrowStateAt(view.Offset()).next, c.next) << c.offset;
  }
  while (view.Offset() < 12) ASSERT_TRUE(view.ChangeMonth(+1));
  EXPECT_EQ(view.Displayed().month, 7);
  EXPECT_EQ(view.Displayed().year, 2025);
  EXPECT_FALSE(view.ChangeMonth(+1));
  EXPECT_EQ(view.Offset(), 12);
  EXPECT_TRUE(CMonthView::ArrowStateAt(12).previous);
  EXPECT_FALSE(CMonthView::ArrowStateAt(12).next);
}

TEST(CellGridTest, PointsBeyondTheWholeCellsMiss) {
  CCellGrid cells;
  cells.Set(QRect(0, 0, 100, 100), 30, 30, 0);  // three whole cells each way
  cells.SetCount(9);
  EXPECT_EQ(cells.Hit(89, 89), 9);
  EXPECT_EQ(cells.Hit(95, 10), -1);
  EXPECT_EQ(cells.Hit(10, 95), -1);
  EXPECT_EQ(cells.CellRect(5), QRect(30, 30, 30, 30));
}

TEST(NoteChangeTest, BlankTextAndTheDaysNote) {
  struct Case {
    const char* text;
    bool hasNote;
    NoteChange change;
  } const cases[] = {
      {"Piscine", true, NoteChange::Store},
      {"Piscine", false, NoteChange::StoreAndMark},
      {" \r\n ", true, NoteChange::ClearAndUnmark},
      {"", true, NoteChange::ClearAndUnmark},
      {"", false, NoteChange::Nothing},
      {"  \r\n", false, NoteChange::Nothing},
      {"\t", false, NoteChange::StoreAndMark},  // a tab is not blank
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(NoteChangeFor(!IsBlankNote(text), c.hasNote), c.change) << c.text << " " << c.hasNote;
  }
}

}  // namespace
}  // namespace jv::calendar
