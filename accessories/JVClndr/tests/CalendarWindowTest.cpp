// The calendar window offscreen over the plug-in's pictures: its size and buttons, the month
// arrows at both ends, the selected day kept inside a shorter month, what typing in the note box
// and clicking days store, stickers from the sticker box, Erase, and the calendar written when
// the window closes.
#include <QKeyEvent>

#include "CDayPanel.h"
#include "CFieldEdit.h"
#include "CFullList.h"
#include "CImageButton.h"
#include "CMonthList.h"
#include "CMonthView.h"
#include "CStickerBox.h"
#include "CalendarFile.h"
#include "CalendarTestSupport.h"

namespace jv::test {
namespace {

using calendar::CalendarDate;

class CalendarWindowTest : public CalendarTest {
 protected:
  void ClickDay(int day) {
    QTest::mouseClick(window_, Qt::LeftButton, {}, window_->MonthView().DayCellRect(day).center());
  }
  void Press(int id) {
    CImageButton* button = window_->Button(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The day of the month shown, null when it holds nothing.
  const CDayObj* Day(int day) const {
    CMonthList* days = window_->MonthView().Days();
    return days ? days->Find(day) : nullptr;
  }
  // Types as a keyboard does, accented letters too.
  void Type(const char* text) {
    for (const QChar c : QString::fromUtf8(text)) {
      QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(window_->NoteEdit(), &press);
    }
  }
};

TEST_F(CalendarWindowTest, TheWindowIsThePictureAtTheDeskScale) {
  for (int scale : {1, 2}) {
    calendar_.reset();
    CCalendarWnd& window = Open("Anna_Martin", {5, 14, 2025}, scale);
    EXPECT_EQ(window.size(), QSize(535, 400) * scale);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The arrows stand under the grid, Today between them; every button in the bar.
    const QRect bar(0, 330 * scale, 535 * scale, 70 * scale);
    for (int id : {CCalendarWnd::kEraseId, CCalendarWnd::kPreviousMonthId,
                   CCalendarWnd::kNextMonthId, CCalendarWnd::kTodayId, CCalendarWnd::kStopId}) {
      EXPECT_TRUE(bar.contains(window.Button(id)->geometry())) << id << " at " << scale;
    }
    const QRect previous = window.Button(CCalendarWnd::kPreviousMonthId)->geometry();
    const QRect next = window.Button(CCalendarWnd::kNextMonthId)->geometry();
    const QRect today = window.Button(CCalendarWnd::kTodayId)->geometry();
    const int w = scale == 1 ? 42 : 89;
    EXPECT_EQ(previous.x(), 210 * scale + int(2.5 * w));
    EXPECT_EQ(next.x() + next.width(), 525 * scale - w / 2);
    EXPECT_LT(previous.right(), today.left());
    EXPECT_LT(today.right(), next.left());
    EXPECT_EQ(window.StickerBox().geometry().topLeft(), QPoint(11, 150) * scale);
    EXPECT_EQ(window.NoteEdit()->geometry(), QRect(QPoint(81, 63) * scale, QSize(117, 81) * scale));
    // Five lines of the note font fill the box.
    const int line = QFontMetrics(window.NoteEdit()->font()).lineSpacing();
    EXPECT_LE(5 * line, window.NoteEdit()->viewport()->height()) << scale;
    EXPECT_GT(6 * line, window.NoteEdit()->viewport()->height()) << scale;
  }
}

TEST_F(CalendarWindowTest, PrintingShowsOnlyWhenTheChildMayPrint) {
  EXPECT_EQ(Open("Anna_Martin", {5, 14, 2025}).Button(CCalendarWnd::kPrintId), nullptr);
  AllowPrinting("Anna_Martin");
  EXPECT_NE(Open("Anna_Martin", {5, 14, 2025}).Button(CCalendarWnd::kPrintId), nullptr);
}

TEST_F(CalendarWindowTest, TheArrowsGoFromTheMonthBeforeToTheSameMonthAYearLater) {
  CCalendarWnd& window = Open("Anna_Martin", {1, 10, 2025});
  CImageButton* previous = window.Button(CCalendarWnd::kPreviousMonthId);
  CImageButton* next = window.Button(CCalendarWnd::kNextMonthId);
  EXPECT_EQ(window.MonthView().Offset(), 0);
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  Press(CCalendarWnd::kPreviousMonthId);
  EXPECT_EQ(window.MonthView().Offset(), -1);
  EXPECT_EQ(window.MonthView().Displayed().Name(), QString::fromUtf8("Décembre"));
  EXPECT_EQ(window.MonthView().Displayed().year, 2024);
  EXPECT_FALSE(previous->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  window.PreviousMonth();
  EXPECT_EQ(window.MonthView().Offset(), -1);
  for (int i = 0; i < 13; ++i) Press(CCalendarWnd::kNextMonthId);
  EXPECT_EQ(window.MonthView().Offset(), 12);
  EXPECT_EQ(window.MonthView().Displayed().month, 1);
  EXPECT_EQ(window.MonthView().Displayed().year, 2026);
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_FALSE(next->isEnabled());
  window.NextMonth();
  EXPECT_EQ(window.MonthView().Offset(), 12);
  // Today comes back to the current month with today selected.
  ClickDay(3);
  Press(CCalendarWnd::kTodayId);
  EXPECT_EQ(window.MonthView().Offset(), 0);
  EXPECT_EQ(window.MonthView().SelectedDay(), 10);
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_TRUE(next->isEnabled());
}

TEST_F(CalendarWindowTest, TheThirtyFirstBecomesTheLastDayOfFebruary) {
  for (const auto& [year, last] : {std::pair(2024, 29), std::pair(2023, 28)}) {
    CCalendarWnd& window = Open("Anna_Martin", {1, 31, year});
    EXPECT_EQ(window.MonthView().SelectedDay(), 31);
    Press(CCalendarWnd::kNextMonthId);
    EXPECT_EQ(window.MonthView().SelectedDay(), last) << year;
    EXPECT_EQ(window.MonthView().Displayed().month, 2);
  }
}

TEST_F(CalendarWindowTest, TypingStoresTheNoteAsTheTextGoesBlankOrNot) {
  CCalendarWnd& window = Open("Anna_Martin", {5, 14, 2025});
  // Blank text on a day without a note: nothing is stored.
  Type("   ");
  EXPECT_EQ(Day(14), nullptr);
  // Text on a day without a note: the note, marked.
  window.NoteEdit()->clear();
  Type("Piscine");
  ASSERT_NE(Day(14), nullptr);
  EXPECT_EQ(Day(14)->m_note, "Piscine");
  EXPECT_EQ(Day(14)->m_hasNote, 1);
  // More text on a day with a note: the new text.
  QTest::keyClick(window.NoteEdit(), Qt::Key_Return);
  Type("à 10 h");
  EXPECT_EQ(Day(14)->m_note, QString::fromUtf8("Piscine\r\nà 10 h"));
  // The text gone blank on a day with a note: an empty note, the day kept.
  window.NoteEdit()->selectAll();
  QTest::keyClick(window.NoteEdit(), Qt::Key_Delete);
  Type(" ");
  ASSERT_NE(Day(14), nullptr);
  EXPECT_EQ(Day(14)->m_note, "");
  EXPECT_EQ(Day(14)->m_hasNote, 0);
}

TEST_F(CalendarWindowTest, AClickOnAnotherDayStoresTheNoteFirst) {
  CCalendarWnd& window = Open("Anna_Martin", {5, 14, 2025});
  Type("Anniversaire de Zoé");
  ClickDay(20);
  EXPECT_EQ(window.MonthView().SelectedDay(), 20);
  EXPECT_EQ(window.NoteEdit()->toPlainText(), "");
  Type("Dentiste");
  ClickDay(14);
  EXPECT_EQ(window.NoteEdit()->toPlainText(), QString::fromUtf8("Anniversaire de Zoé"));
  EXPECT_EQ(Day(20)->m_note, "Dentiste");
  // Cells before day 1 and after the last take no click.
  ClickDay(14);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(215, 45));  // 1 May 2025 is a Thursday
  EXPECT_EQ(window.MonthView().SelectedDay(), 14);
}

TEST_F(CalendarWindowTest, BlankTextLeftByAClickKeepsANoteButLeftByFocusItDoesNot) {
  CCalendarWnd& window = Open("Anna_Martin", {5, 14, 2025});
  Type("  ");
  ClickDay(15);
  ASSERT_NE(Day(14), nullptr);
  EXPECT_EQ(Day(14)->m_hasNote, 1);
  Type("  ");
  window.NoteEdit()->clearFocus();
  ASSERT_NE(Day(15), nullptr);
  EXPECT_EQ(Day(15)->m_hasNote, 0);
  EXPECT_EQ(Day(15)->m_note, "");
}

TEST_F(CalendarWindowTest, StickersComeFromTheBoxAndGoWithTheEraserOrErase) {
  CCalendarWnd& window = Open("Anna_Martin", {5, 14, 2025});
  CStickerBox& box = window.StickerBox();
  const auto pick = [&](int cell) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.CellRect(cell).center());
  };
  Type("Fête");
  QTest::mouseClick(box.NextButton(), Qt::LeftButton);
  pick(3);
  ASSERT_NE(Day(14), nullptr);
  EXPECT_EQ(Day(14)->m_sticker, 23);
  EXPECT_EQ(Day(14)->m_note, QString::fromUtf8("Fête"));
  EXPECT_EQ(window.MonthView().GetSticker(), 23);
  QTest::mouseClick(box.PreviousButton(), Qt::LeftButton);
  pick(1);  // the eraser
  EXPECT_EQ(Day(14)->m_sticker, 0);
  EXPECT_EQ(Day(14)->m_note, QString::fromUtf8("Fête"));
  pick(20);
  EXPECT_EQ(Day(14)->m_sticker, 20);
  Press(CCalendarWnd::kEraseId);
  EXPECT_EQ(Day(14)->m_sticker, 0);
  EXPECT_EQ(Day(14)->m_hasNote, 0);
  EXPECT_EQ(window.NoteEdit()->toPlainText(), "");
}

TEST_F(CalendarWindowTest, ClosingWritesTheCalendarAndTellsTheDeskOnce) {
  Open("Anna_Martin", {5, 14, 2025});
  Type("Piscine");
  window_->MonthView();
  QTest::mouseClick(&window_->StickerBox(), Qt::LeftButton, {},
                    window_->StickerBox().CellRect(7).center());
  Press(CCalendarWnd::kStopId);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !desk_.Messages().empty(); }, 2000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window_ = nullptr;
  EXPECT_EQ(desk_.Messages(), std::vector<RecordedMessage>({{WM_ACCESSORYCLOSED, 0, 0}}));

  calendar::CalendarFile file(calendar_->GetKidDirPath(), "Anna_Martin");
  const std::unique_ptr<CFullList> list = file.Load(5, 2025);
  EXPECT_EQ(file.LoadState(), calendar::CalendarFile::State::kRead);
  const CDayObj* day = list->GetMonthDays(1)->Find(14);
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->m_note, "Piscine");
  EXPECT_EQ(day->m_sticker, 7);

  // Opened again, the day shows its note.
  CCalendarWnd& again = Open("Anna_Martin", {5, 14, 2025});
  EXPECT_EQ(again.NoteEdit()->toPlainText(), "Piscine");
  EXPECT_EQ(again.MonthView().GetSticker(), 7);
}

}  // namespace
}  // namespace jv::test
