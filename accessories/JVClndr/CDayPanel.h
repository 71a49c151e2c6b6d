// The day panel at the top left of the calendar window: the shown month's name and year, the
// selected day's number and sticker, and the box where the child writes the day's note (five
// lines, no scrolling; a line that does not fit is not taken).
#pragma once

#include <QRect>
#include <QString>

class CFieldEdit;
class CMonthView;
class CStickerBox;
class QPainter;
class QWidget;

class CDayPanel {
 public:
  static constexpr int kNoteEditId = 1000;

  // Makes the note box, hidden, on the calendar window.
  explicit CDayPanel(QWidget* window);

  // Places the panel's parts at the desk scale, gives the note box a font that fits five
  // lines and shows it.
  void Layout(int scale);
  // The date box, the sticker box and the selected day's sticker of the month shown.
  void Paint(QPainter& painter, const CMonthView& month, const CStickerBox* stickers) const;
  // The area Paint covers.
  QRect Area() const { return m_dateBox | m_stickerBox; }

  CFieldEdit* NoteEdit() const { return m_edit; }
  // The note box's text as a note (lines separated by CR LF), and a note shown in the box.
  QString NoteText() const;
  void ShowNote(const QString& note);

 private:
  QRect m_noteRect;
  QRect m_dateBox;
  QRect m_stickerBox;
  CFieldEdit* m_edit;
};
