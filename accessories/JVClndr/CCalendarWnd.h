// The calendar window over the desk: the shown month's grid of days, a panel with the
// selected day's date, sticker and note, the sticker box, and a bar of picture buttons (Stop,
// Erase, Print when the child may print, the month arrows and Today). It loads the child's
// calendar when it opens, changes it in memory, and writes it back when it closes, then tells
// the desk. A click on a day stores the note box's text on the day that was selected before
// the new one shows; every change of the note box's text goes to the selected day at once.
#pragma once

#include <QImage>
#include <map>
#include <memory>

#include "CAccessoryWnd.h"
#include "CalendarFile.h"
#include "MonthFacts.h"

class CCalendar;
class CDayPanel;
class CFieldEdit;
class CFullList;
class CImageButton;
class CMonthView;
class CStickerBox;

class CCalendarWnd : public CAccessoryWnd {
 public:
  static constexpr int kStopId = 1200;
  static constexpr int kEraseId = 9070;
  static constexpr int kPrintId = 9050;
  static constexpr int kPreviousMonthId = 9100;
  static constexpr int kNextMonthId = 9110;
  static constexpr int kTodayId = 9060;

  // Loads the child's calendar and builds the window for the month of `today`; not shown.
  CCalendarWnd(CCalendar* owner, const jv::calendar::CalendarDate& today);
  ~CCalendarWnd() override;

  // The commands of the bar.
  void PreviousMonth();
  void NextMonth();
  void GoToToday();
  void Erase();
  void Print();
  // A day of the shown month becomes the selected one; the note box's text is stored on the
  // day selected before.
  void SelectDay(int day);

  CMonthView& MonthView() const { return *m_monthView; }
  CDayPanel& DayPanel() const { return *m_dayPanel; }
  CStickerBox& StickerBox() const { return *m_stickerBox; }
  CFieldEdit* NoteEdit() const;
  // The button of a command, null when the window has none (Print when the child may not print).
  CImageButton* Button(int id) const;
  CFullList* List() const { return m_list.get(); }
  bool Painted() const { return m_painted; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  // A picture button of the bar with the up, pressed and disabled faces id, id + 1 and
  // `disabledFace` (0: none), sized to its picture.
  void MakeBarButton(const char* caption, int id, int disabledFace);
  void PlaceButtons(int columnWidth);
  void SetArrows();
  void OnNoteChanged();
  // Repaints a day's cell; the day panel shows the selected day (its note in the note box).
  void RedrawDay(int day);
  void RedrawPanel();
  void RedrawAll();

  CCalendar* m_owner;
  int m_scale;
  jv::calendar::CalendarDate m_today;
  jv::calendar::CalendarFile m_file;
  std::unique_ptr<CFullList> m_list;
  std::unique_ptr<CMonthView> m_monthView;
  std::unique_ptr<CDayPanel> m_dayPanel;
  CStickerBox* m_stickerBox = nullptr;
  QImage m_background;
  // The width of the design rectangle the month was laid out in, which the printed page
  // scales against.
  int m_designWidth = 0;
  std::map<int, CImageButton*> m_buttons;
  bool m_printingAllowed = false;
  bool m_painted = false;
  bool m_showingNote = false;
  bool m_closed = false;
};
