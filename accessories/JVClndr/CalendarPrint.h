// The printed month: on one page a framed title with the month's name and year, the long day
// names, the grid of days with each day's number, note and sticker, the extra cells of a month
// that needs a sixth row, and the child's name under the grid. Every size comes from the page's
// pixels and resolution (MonthLayout.h).
#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "MonthFacts.h"

class CImage;
class CMonthList;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace jv::calendar {

struct PrintedMonth {
  DisplayedMonth month;
  const CMonthList* days = nullptr;  // may be null: no notes, no stickers
  QString kidName;                   // the child's folder name, "First_Last"
  // Sticker k's picture, its transparent part white; a null picture prints nothing.
  std::function<QImage(int sticker)> sticker;
  int designWidth = 504;  // the window's design rectangle width (right − left)
  int scale = 1;          // the desk scale the design width is in
};

// Sticker k cut from its page picture (masked, 5 × 4 stickers; StickerRectInPage), with its
// transparent part white; null for a number outside 1..80 or a picture without that cell.
QImage StickerPrintImage(const CImage& page, int k);

// Draws the page through an active painter whose device is the page.
void DrawCalendarPage(QPainter& painter, const PrintedMonth& content);

// Prints the page as document "Calendar"; false, with nothing drawn, when the document or its
// page cannot start.
bool PrintCalendarMonth(QPrinter* printer, const PrintedMonth& content);

// The calendar window's Print command: the window disabled, the please-wait box, the page on
// the printer the adults chose (else the default one; nothing, and no message, without one),
// then the window enabled again and the focus back in the note.
void RunCalendarPrint(QWidget* window, QPlainTextEdit* noteEdit, const PrintedMonth& content);

}  // namespace jv::calendar
