// The calendar list: building and rolling the fourteen months (notes keep their months), the
// days of a month kept in order, the selected day's note and sticker, and the month facts the
// views and the printed page share.
#include <gtest/gtest.h>

#include "CFullList.h"
#include "MonthFacts.h"

namespace jv::test {
namespace {

using calendar::MonthKey;

// A list built for (month, year) whose months each hold a note naming their own key.
std::unique_ptr<CFullList> MarkedList(int month, int year) {
  auto list = std::make_unique<CFullList>();
  list->Build(month, year);
  for (int i = 0; i < list->GetCount(); ++i) {
    // The note on day 1 holds the month's key, such as 24291 for March 2024 (2024 × 12 + 3), so a
    // test can tell after a roll whether a note is still with its own month.
    list->GetMonthDays(i)->SetNote(1, QString::number(list->GetMonth(i)->Key()));
  }
  return list;
}

// Element i lies i - 1 months from the given one: 0 is the month before, 1 the month itself and 13
// the same month a year later. The cases put the turn of the year at the start, at the end and in
// the middle of the list.
TEST(CalendarListTest, BuildsTheMonthBeforeAndThirteenAfter) {
  struct Case {
    int month, year;
    int headMonth, headYear, tailMonth, tailYear;
  };
  for (const Case& c : {Case{1, 2025, 12, 2024, 1, 2026}, Case{12, 2024, 11, 2024, 12, 2025},
                        Case{6, 2024, 5, 2024, 6, 2025}}) {
    CFullList list;
    list.Build(c.month, c.year);
    // Fatal, because the lines below index the list up to 13.
    ASSERT_EQ(list.GetCount(), 14);
    EXPECT_EQ(list.GetMonth(0)->Key(), MonthKey(c.headMonth, c.headYear)) << c.month;
    EXPECT_EQ(list.GetMonth(1)->Key(), MonthKey(c.month, c.year));
    EXPECT_EQ(list.GetMonth(13)->Key(), MonthKey(c.tailMonth, c.tailYear));
    EXPECT_TRUE(list.IsAligned(c.month, c.year));
    for (int i = 0; i < 14; ++i) {
      EXPECT_EQ(list.GetMonthDays(i)->GetCount(), 0);
      const CMonthObj* m = list.GetMonth(i);
      EXPECT_TRUE(m->m_month >= 1 && m->m_month <= 12);
      if (i > 0) {
        // Keys run on across a new year: December 2024 is 24300 and January 2025 is 24301.
        EXPECT_EQ(m->Key(), list.GetMonth(i - 1)->Key() + 1);
      }
    }
  }
  CFullList list;
  list.Build(3, 2024);
  EXPECT_EQ(list.GetMonthDays(14), nullptr);
  EXPECT_EQ(list.GetMonthDays(-1), nullptr);
}

// Builds a list for one date, realigns it to another and checks every element: a month present in
// both windows keeps its note, and a month new to the window is empty.
TEST(CalendarListTest, RealignKeepsTheNotesOfTheMonthsBothWindowsShare) {
  struct Case {
    const char* name;
    int builtMonth, builtYear;  // the list as written
    int nowMonth, nowYear;      // the date it is read on
    bool fresh;                 // everything stored is dropped
  };
  // The limit lies between 13 and 14 months. Built for January 2024, the list ends with January
  // 2025; moved to February 2025 it starts with that same month, so one note survives. Moved to
  // March 2025 it starts with February and nothing is shared.
  const Case cases[] = {
      // Written in March (head February), read in May: February and March go.
      {"forward 2", 3, 2024, 5, 2024, false},
      {"back 1", 5, 2024, 4, 2024, false},
      {"same month", 7, 2024, 7, 2024, false},
      {"forward over the new year", 12, 2024, 1, 2025, false},
      {"back over the new year", 1, 2025, 12, 2024, false},
      {"forward 13 keeps one month", 1, 2024, 2, 2025, false},
      {"forward 14", 1, 2024, 3, 2025, true},
      {"forward 30", 1, 2024, 7, 2026, true},
      {"back 14", 3, 2025, 1, 2024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CFullList> list = MarkedList(c.builtMonth, c.builtYear);
    // Read before Realign, which changes what element 0 is.
    const int oldHead = list->GetMonth(0)->Key();
    list->Realign(c.nowMonth, c.nowYear);
    ASSERT_TRUE(list->IsAligned(c.nowMonth, c.nowYear));
    for (int i = 0; i < 14; ++i) {
      const int key = list->GetMonth(i)->Key();
      // The old window is fourteen keys from its head. In "forward 2" it ends with March 2025, so
      // the last two elements, April and May 2025, have to be empty.
      const bool wasStored = key >= oldHead && key < oldHead + 14;
      QString note;
      const bool hasNote = list->GetMonthDays(i)->GetNote(1, note);
      if (wasStored && !c.fresh) {
        EXPECT_TRUE(hasNote) << "element " << i;
        EXPECT_EQ(note, QString::number(key)) << "element " << i;
      } else {
        EXPECT_EQ(list->GetMonthDays(i)->GetCount(), 0) << "element " << i;
      }
    }
  }
}

// Each list here starts with the right month or is empty, so the head alone cannot show that it is
// unusable. Realign has to notice the gap or the wrong count, and it drops the stored notes
// instead of repairing the list.
TEST(CalendarListTest, AListNotOfFourteenConsecutiveMonthsIsBuiltAnew) {
  const auto noted = [](int key) {
    // Undoes MonthKey. Taking 1 off first keeps December in its year: 24300 gives 24299 % 12 + 1 =
    // 12 and 24299 / 12 = 2024, where 24300 / 12 would give 2025.
    auto m = std::make_unique<CMonthObj>((key - 1) % 12 + 1, (key - 1) / 12);
    m->m_days->SetNote(2, "x");
    return m;
  };
  CFullList gap;
  // April 2024 on, with November missing.
  for (int i = 0; i < 14; ++i) gap.AddTail(noted(MonthKey(4, 2024) + i + (i < 7 ? 0 : 1)));
  gap.Realign(5, 2024);
  EXPECT_TRUE(gap.IsAligned(5, 2024));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(gap.GetMonthDays(i)->GetCount(), 0);

  CFullList shortList;
  for (int month = 4; month <= 6; ++month) shortList.AddTail(noted(MonthKey(month, 2024)));
  EXPECT_FALSE(shortList.IsAligned(5, 2024));
  shortList.Realign(5, 2024);
  EXPECT_TRUE(shortList.IsAligned(5, 2024));
  // May was in the short list with a note on day 2; its empty day list shows that the month was
  // made anew and not kept.
  EXPECT_EQ(shortList.GetMonthDays(1)->GetCount(), 0);

  CFullList empty;
  empty.Realign(1, 2025);
  EXPECT_TRUE(empty.IsAligned(1, 2025));
}

TEST(CalendarMonthTest, FindOrInsertKeepsTheDaysInOrderAndOnce) {
  CMonthList days;
  std::vector<CDayObj*> made;
  // The pointers are kept in the order of insertion, so made[1] is day 3 and made[3] is day 20.
  // The checks below rely on later insertions not moving the day objects.
  for (int day : {15, 3, 31, 20, 1}) made.push_back(days.FindOrInsert(day));
  EXPECT_EQ(days.FindOrInsert(3), made[1]);
  EXPECT_EQ(days.FindOrInsert(31), made[2]);
  // The accepted range is 1..31 for any list, since this one was made without naming a month.
  EXPECT_EQ(days.FindOrInsert(0), nullptr);
  EXPECT_EQ(days.FindOrInsert(32), nullptr);
  std::vector<int> order;
  for (const auto& day : days.Days()) order.push_back(day->m_day);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 15, 20, 31}));
  EXPECT_EQ(days.Find(20), made[3]);
  EXPECT_EQ(days.Find(2), nullptr);
}

// Follows days through having nothing, a sticker, a note and nothing again. GetNote returns false
// both for a missing day and for a day without a note, but treats the caller's text differently,
// so the text is checked after each call.
TEST(CalendarMonthTest, NotesAndStickersOfTheSelectedDay) {
  CMonthList days;
  QString text = "left alone";
  EXPECT_FALSE(days.GetNote(5, text));
  EXPECT_EQ(text, "left alone") << "a day that does not exist leaves the text";
  EXPECT_EQ(days.GetSticker(5), 0);

  // Setting a sticker creates the day, which is why GetNote below now finds one and empties the
  // text.
  days.SetSticker(5, 23);
  EXPECT_EQ(days.GetSticker(5), 23);
  EXPECT_FALSE(days.GetNote(5, text));
  EXPECT_EQ(text, "") << "a day without a note empties the text";

  days.SetNote(5, "Anniversaire de Zoé");
  EXPECT_TRUE(days.GetNote(5, text));
  EXPECT_EQ(text, "Anniversaire de Zoé");
  EXPECT_EQ(days.Find(5)->m_hasNote, 1);

  // Cleared again, the day stays with nothing on it.
  days.SetNote(5, "");
  days.SetSticker(5, 0);
  // Clearing does not remove the day object; storing an empty note only resets its note flag. The
  // check is fatal because the next line uses the pointer.
  ASSERT_NE(days.Find(5), nullptr);
  EXPECT_EQ(days.Find(5)->m_hasNote, 0);
  EXPECT_EQ(days.GetSticker(5), 0);

  // Numbers no sticker has are not stored: the file would not read back.
  days.SetSticker(6, 9);
  // The valid 9 is stored first, so the check shows that a refused number leaves the old sticker
  // alone and does not reset it to 0.
  for (int wrong : {1, 81, -1, 1000}) days.SetSticker(6, wrong);
  EXPECT_EQ(days.GetSticker(6), 9);
  days.SetSticker(7, 1);
  // A refused number must not create the day either.
  EXPECT_EQ(days.Find(7), nullptr);
}

TEST(CalendarFactsTest, WeekdayOfTheFirstLengthAndExtension) {
  struct Case {
    int month, year;
    int firstWeekday, length, extensionCells;
  };
  // A sixth row is needed when the first weekday plus the length exceeds 35: January 2000 gives 6
  // + 31 = 37, so two cells, and March 2024 gives 5 + 31 = 36, so one.
  const Case cases[] = {
      {1, 1900, 1, 31, 0},  {2, 1900, 4, 28, 0},  // 1900 is not a leap year
      {2, 2000, 2, 29, 0},                        // 2000 is
      {1, 2000, 6, 31, 2},                        // Saturday, 31 days: 30 and 31 below
      {2, 2024, 4, 29, 0},  {3, 2024, 5, 31, 1},  // Friday, 31 days: the 31st below
      {6, 2024, 6, 30, 1},                        // Saturday, 30 days: the 30th below
      {2, 2015, 0, 28, 0},                        // four full rows
      {12, 2024, 0, 31, 0},
  };
  for (const Case& c : cases) {
    const calendar::MonthFacts facts = calendar::FactsOf(c.month, c.year);
    EXPECT_EQ(facts.firstWeekday, c.firstWeekday) << c.month << "/" << c.year;
    EXPECT_EQ(facts.length, c.length) << c.month << "/" << c.year;
    EXPECT_EQ(facts.ExtensionCells(), c.extensionCells) << c.month << "/" << c.year;
    EXPECT_EQ(facts.NeedsSixthRow(), c.extensionCells > 0);
    // The last day's cell: in the sixth row exactly when the month needs it.
    EXPECT_EQ(facts.CellOf(facts.length).y() == 5, c.extensionCells > 0);
    // Goes from day to cell and back, so CellOf and DayAt must agree on the last day, including in
    // the sixth row.
    EXPECT_EQ(facts.DayAt(facts.CellOf(facts.length).x(), facts.CellOf(facts.length).y()),
              facts.length);
  }
  const calendar::MonthFacts march = calendar::FactsOf(3, 2024);  // Friday the 1st
  EXPECT_EQ(march.CellOf(1), QPoint(5, 0));
  // Column 4 of row 0 works out as day 0, and column 1 of row 5 below as day 32; both lie outside
  // 1..31 and give -1.
  EXPECT_EQ(march.DayAt(4, 0), -1) << "before day 1";
  EXPECT_EQ(march.DayAt(6, 0), 2);
  EXPECT_EQ(march.DayAt(1, 5), -1) << "after the last day";
}

TEST(CalendarFactsTest, TheMonthShownAtAnOffset) {
  struct Case {
    int offset, todayMonth, todayYear;
    const char* name;
    int month, year;
  };
  // The cases reach both ends of the offset range. December + 12 is month number 24, which is
  // still December and only one year on, while January - 1 takes name index 0 and the year before.
  const Case cases[] = {
      {-1, 1, 2025, "Décembre", 12, 2024}, {0, 1, 2025, "Janvier", 1, 2025},
      {12, 1, 2025, "Janvier", 1, 2026},   {11, 2, 2025, "Janvier", 1, 2026},
      {-1, 3, 2025, "Février", 2, 2025},   {12, 12, 2025, "Décembre", 12, 2026},
  };
  for (const Case& c : cases) {
    const calendar::DisplayedMonth shown =
        calendar::DisplayedMonthAt(c.offset, {c.todayMonth, 15, c.todayYear});
    EXPECT_EQ(shown.Name(), QString::fromUtf8(c.name)) << c.offset << " " << c.todayMonth;
    EXPECT_EQ(shown.month, c.month);
    EXPECT_EQ(shown.year, c.year);
    EXPECT_EQ(shown.listIndex, c.offset + 1);
  }
}

TEST(CalendarFactsTest, StickersLieInTheirPagesCells) {
  struct Case {
    int k;
    QRect inSheet;
  };
  // The cases sit on the page borders. Sticker 40 is the last cell of page 1: column 4, row 3, so
  // (144, 108) in its page and 144 lower, at 252, in the sheet. Numbers 0 and 81 lie just outside
  // the range.
  const Case cases[] = {
      {1, QRect(0, 0, 36, 36)},
      {2, QRect(36, 0, 36, 36)},
      {20, QRect(144, 108, 36, 36)},
      {21, QRect(0, 144, 36, 36)},
      {40, QRect(144, 252, 36, 36)},
      {80, QRect(144, 540, 36, 36)},
      {0, QRect()},
      {81, QRect()},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::StickerRectInSheet(c.k), c.inSheet) << c.k;
  // Sticker 23 is the third cell of page 1, and within its page the 144 of the page above does not
  // count, so y stays 0.
  EXPECT_EQ(calendar::StickerRectInPage(23), QRect(72, 0, 36, 36));
  EXPECT_EQ(calendar::StickerNumber(1, 3), 23);
  EXPECT_FALSE(calendar::IsStoredSticker(1));
  EXPECT_TRUE(calendar::IsStoredSticker(80));
}

}  // namespace
}  // namespace jv::test
