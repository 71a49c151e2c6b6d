// The month in the calendar window: it knows which month is shown (an offset from the
// current month, -1..12) and which day is selected, lays out and paints the day names, the
// grid of days with their numbers, "NOTE" marks and stickers and the sixth row's picture, turns
// a click into a day, and reads and changes the selected day's note and sticker in the child's
// calendar list.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>

#include "CCellGrid.h"
#include "MonthFacts.h"
#include "MonthLayout.h"
#include "ResourceModule.h"

class CFullList;
class CMonthList;
class CStickerBox;
class QPainter;

class CMonthView {
 public:
  // What a paint covers.
  enum : unsigned {
    kHeader = 1,          // the day names
    kGrid = 2,            // the empty cells
    kBlankExtension = 4,  // the sixth row's place, when the month shown before had one
    kDayPanel = 16,       // the day panel too (the window's part)
    kAll = 31,
  };
  // The offsets shown: the month before the current one to the same month a year later;
  // and the offset before the first month is shown.
  static constexpr int kFirstOffset = -1;
  static constexpr int kLastOffset = 12;
  static constexpr int kNoMonth = -3;
  // Which month arrows work at an offset.
  struct ArrowState {
    bool previous;
    bool next;
  };
  static ArrowState ArrowStateAt(int offset) {
    return {offset > kFirstOffset, offset < kLastOffset};
  }

  // `today` fixes the current month; the sixth row's pictures come from `library`.
  CMonthView(const jv::calendar::CalendarDate& today, int scale, const jv::ResourceModule& library);

  // Lays the month out in the design rectangle beside the sticker box's width; the design
  // rectangle's new right edge.
  int Layout(const QRect& design, int stickerWidth);
  const jv::calendar::MonthLayout& ScreenLayout() const { return m_layout; }

  // The calendar list whose months are shown, and the box that draws stickers.
  void SetList(CFullList* list) { m_list = list; }
  void SetStickerBox(const CStickerBox* stickers) { m_stickers = stickers; }

  // Moves by `delta` months (0: the current month with today selected); false, with
  // nothing changed, for a move outside -1..12.
  bool ChangeMonth(int delta);
  int Offset() const { return m_offset; }
  jv::calendar::DisplayedMonth Displayed() const;
  jv::calendar::MonthFacts Facts() const { return m_facts; }
  const jv::calendar::CalendarDate& Today() const { return m_today; }

  int SelectedDay() const { return m_selectedDay; }
  // Selects a day; the day that was selected.
  int Select(int day);
  // The day under a point of the window, or -1.
  int HitDay(QPoint point) const { return m_hitGrid.Hit(point); }
  // The cell of a day of the month shown, in the window.
  QRect DayCellRect(int day) const;

  // The selected day's note and sticker in the month shown.
  void SetNote(const QString& text);
  bool GetNote(QString& text) const;
  void SetSticker(int sticker);
  int GetSticker() const;
  // The days of the month shown; null before a list and a month.
  CMonthList* Days() const { return m_days; }

  // Paints on the window: the parts of `flags` and the days (all of them for `day` 0).
  void Paint(QPainter& painter, unsigned flags, int day);

  // The selected day when the month changes: today for 0, else no later than the month's end.
  static int ClampDay(int day, int today, int length);

 private:
  void PaintDay(QPainter& painter, int day, bool alone) const;

  jv::calendar::CalendarDate m_today;
  int m_scale;
  int m_offset = kNoMonth;
  int m_selectedDay;
  jv::calendar::MonthLayout m_layout;
  jv::calendar::MonthFacts m_facts;
  CCellGrid m_hitGrid;
  // The blank, one-cell and two-cell pictures of the sixth row.
  std::array<QImage, 3> m_extensions;
  bool m_hadExtension = false;
  CFullList* m_list = nullptr;
  CMonthList* m_days = nullptr;
  const CStickerBox* m_stickers = nullptr;
};
