/*
 * Draws a month onto a printer page with sizes computed from the page's pixels. RunCalendarPrint
 * hands the shared print run a callback to PrintCalendarMonth, which opens the document and calls
 * DrawCalendarPage to lay the page out and draw title, grid lines and days in that order. The
 * order matters because the grid's frames are filled white and would cover days drawn earlier.
 * StickerPrintImage stands apart: it makes pictures fit to be supplied through the content's
 * sticker function.
 */
#include "CalendarPrint.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "CAccessory.h"
#include "CImage.h"
#include "CMonthList.h"
#include "CalendarFont.h"
#include "MonthLayout.h"
#include "NoteWrap.h"
#include "PrintRun.h"

namespace jv::calendar {

namespace {

// One past the last pixel, unlike QRect::right(): x 10 and width 5 give 15, not 14.
int Right(const QRect& r) {
  return r.x() + r.width();
}

int Bottom(const QRect& r) {
  return r.y() + r.height();
}

// The frame a Win32 Rectangle draws: its edges inside left..right - 1, top..bottom - 1.
void Frame(QPainter& painter, const QRect& r) {
  painter.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
}

// Every font of the page: the calendar's font with a character height of `height` pixels.
QFont Helvetica(int height) {
  // In a very small cell the fractions used by the callers come to 0, which as a font height asks
  // for a default size; 9 / 10 becomes 1 here instead.
  return CalendarFont(-std::max(1, height));
}

void DrawLine(QPainter& painter, const QRect& box, int flags, const QString& text) {
  painter.drawText(box, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void DrawTitle(QPainter& painter, const PageLayout& page, const PrintedMonth& content) {
  const MonthLayout& m = page.month;
  const int c = page.frameStep;
  const QRect& header = m.headerBand;
  const int cellHeight = m.cellSize.height();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Qt::black);
  QRect frame = Edges(header.x(), header.y() - c / 2, Right(header), Bottom(m.grid) + cellHeight);
  Frame(painter, frame);
  // setTop moves just the top edge, so the frame grows upward. With a frame step of 20 and the
  // header at y 200, the three frames have their tops at 190, 90 and 70.
  frame.setTop(frame.top() - 5 * c);  // the title strip above the day names
  Frame(painter, frame);
  frame.adjust(-c, -c, c, c);
  Frame(painter, frame);

  const QFont font = Helvetica(header.height() - 5);
  painter.setFont(font);
  QRect title = Edges(frame.x() + 2 * c, frame.y() + c + 1, Right(frame), frame.y() + 6 * c + 1);
  DrawLine(painter, title, Qt::AlignLeft | Qt::AlignVCenter, content.month.Name());
  const QString year = QString::number(content.month.year);
  const int yearWidth = QFontMetrics(font, painter.device()).horizontalAdvance(year.left(4));
  title.setRight(title.right() - 2 * c);
  // right() is the last pixel inside, hence the + 1: right 500 and width 40 give left 461, and the
  // left-aligned year ends at the indented edge.
  title.setLeft(title.right() + 1 - yearWidth);
  DrawLine(painter, title, Qt::AlignLeft | Qt::AlignVCenter, year);

  QString first = content.kidName;
  QString last = content.kidName;
  CAccessory::GetKidFirstName(first);
  CAccessory::GetKidLastName(last);
  // A last name shifts the split by a third of the row: with a cell height of 90 the first name is
  // centred in 0 to 60 and the last name in 30 to 90.
  const int nameBottom = Bottom(m.grid) + cellHeight - (last.isEmpty() ? 0 : cellHeight / 3);
  // Two columns stay clear at each side, because the sixth row's white fill is drawn after the
  // name. That row has two cells at most: 31 days after 6 blanks end at 37, two past the 35 of
  // five rows.
  QRect name = Edges(header.x() + 2 * m.cellSize.width(), Bottom(m.grid),
                     Right(header) - 2 * m.cellSize.width(), nameBottom);
  DrawLine(painter, name, Qt::AlignCenter, first);
  if (!last.isEmpty()) {
    name.translate(0, cellHeight / 3);
    DrawLine(painter, name, Qt::AlignCenter, last);
  }
}

void DrawGridLines(QPainter& painter, const MonthLayout& m, const MonthFacts& facts) {
  const QSize cell = m.cellSize;
  painter.setBrush(Qt::white);
  painter.setPen(Qt::black);
  Frame(painter, m.headerBand);
  painter.setFont(Helvetica(cell.height() / 10));
  for (int day = 0; day < 7; ++day) {
    const QRect box(m.headerBand.x() + day * cell.width(), m.headerBand.y() + 1, cell.width(),
                    m.headerBand.height() - 2);
    DrawLine(painter, box, Qt::AlignCenter, LongDayName(day));
  }
  Frame(painter, m.grid);
  for (int i = 1; i <= 6; ++i) {
    const int x = m.grid.x() + i * cell.width();
    painter.drawLine(x, m.grid.y(), x, Bottom(m.grid) - 1);
  }
  for (int j = 0; j <= 5; ++j) {
    const int y = m.grid.y() + j * cell.height();
    painter.drawLine(m.grid.x(), y, Right(m.grid) - 1, y);
  }
  if (facts.NeedsSixthRow()) {
    const QRect& e = m.extension;
    Frame(painter,
          Edges(e.x(), e.y(), e.x() + facts.ExtensionCells() * cell.width() + 1, Bottom(e)));
    // With two cells this line parts them; with one it falls on the frame's right edge.
    painter.drawLine(e.x() + cell.width(), e.y(), e.x() + cell.width(), Bottom(e) - 1);
  }
}

void DrawNote(QPainter& painter, const MonthLayout& m, QPoint corner, const QString& note) {
  const QSize cell = m.cellSize;
  const QFont font = Helvetica(cell.height() / 10);
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  const int margin = cell.width() / 20;
  const int boxWidth = cell.width() - 2 * margin;
  // In a cell 200 pixels high the lines start 52 below its top and are 24 apart, for characters 20
  // high.
  const int step = (3 * cell.height() - 6) / 24;
  int y = corner.y() + cell.height() * 13 / 50;
  const QStringList lines = WrapNote(
      note, boxWidth, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
  for (const QString& line : lines) {
    DrawLine(painter, QRect(corner.x() + margin, y, boxWidth, step), Qt::AlignLeft | Qt::AlignTop,
             line);
    y += step;
  }
}

void DrawSticker(QPainter& painter, const MonthLayout& m, QPoint corner, const QImage& sticker,
                 bool besideNote) {
  QRect place;
  if (besideNote) {
    // A quarter of the cell height. The width is corrected for unequal resolutions so that the
    // sticker looks square on paper: 50 high at 600 by 300 dots per inch becomes 100 wide.
    const int k = m.cellSize.height() / 4;
    const QPaintDevice* device = painter.device();
    place = QRect(corner.x() + m.columnWidth / 2, corner.y() + 1,
                  k * device->logicalDpiX() / std::max(1, device->logicalDpiY()), k);
  } else {
    // Without a note the sticker takes the lower three quarters of the cell: a columnRow of 202
    // gives a height of 150, starting 49 below the corner.
    const int height = (m.columnRow - 2) * 3 / 4;
    place = QRect(corner.x() + 1, corner.y() + (m.columnRow - 2) - height - 1, m.columnWidth - 2,
                  height);
  }
  painter.drawImage(place, sticker);
}

void DrawDays(QPainter& painter, const MonthLayout& m, const PrintedMonth& content,
              const MonthFacts& facts) {
  const QFont numberFont = Helvetica(m.cellSize.height() / 4);
  for (int day = 1; day <= facts.length; ++day) {
    const QPoint cell = facts.CellOf(day);
    const QPoint corner = m.CellCorner(cell.x(), cell.y(), LayoutTarget::kPrinter, 1);
    // DrawNote leaves its smaller font set, so the number font is set again for each day.
    painter.setFont(numberFont);
    DrawLine(painter, QRect(corner.x() + 2, corner.y(), m.cellSize.width(), m.cellSize.height()),
             Qt::AlignLeft | Qt::AlignTop, QString::number(day));
    const CDayObj* entry = content.days ? content.days->Find(day) : nullptr;
    if (!entry) continue;
    const bool noted = entry->m_hasNote && !entry->m_note.isEmpty();
    if (noted) DrawNote(painter, m, corner, entry->m_note);
    if (entry->m_sticker != 0 && content.sticker) {
      const QImage sticker = content.sticker(entry->m_sticker);
      if (!sticker.isNull()) DrawSticker(painter, m, corner, sticker, noted);
    }
  }
}

}  // namespace

QImage StickerPrintImage(const CImage& page, int k) {
  const QRect cell = StickerRectInPage(k);
  const QImage& bitmap = page.Bitmap();
  if (cell.isEmpty() || !bitmap.rect().contains(cell)) return QImage();
  // In RGB32 setPixel takes a colour; in a palette picture it would take an index.
  QImage sticker = bitmap.copy(cell).convertToFormat(QImage::Format_RGB32);
  if (const CDDB* mask = page.GetMask()) {
    const QImage cut = mask->Bitmap().copy(cell).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < sticker.height() && y < cut.height(); ++y) {
      // The mask's alpha is cut off before the exclusive-or, as FF against FF would turn the
      // opaque alpha into 0.
      for (int x = 0; x < sticker.width() && x < cut.width(); ++x) {
        // The masked picture is black where transparent and the mask white: their
        // exclusive-or is white there and the picture elsewhere.
        sticker.setPixel(x, y, sticker.pixel(x, y) ^ (cut.pixel(x, y) & 0xFFFFFF));
      }
    }
  }
  return sticker;
}

void DrawCalendarPage(QPainter& painter, const PrintedMonth& content) {
  const QPaintDevice* device = painter.device();
  const PageLayout page =
      LayOutPage(QSize(device->width(), device->height()), content.designWidth, content.scale);
  const MonthFacts facts = content.month.Facts();
  painter.save();
  DrawTitle(painter, page, content);
  DrawGridLines(painter, page.month, facts);
  painter.setBackgroundMode(Qt::TransparentMode);
  DrawDays(painter, page.month, content, facts);
  painter.restore();
}

bool PrintCalendarMonth(QPrinter* printer, const PrintedMonth& content) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  printer->setDocName(QStringLiteral("Calendar"));
  // Starting the painter starts the document and its page; ending it ends both.
  QPainter painter;
  const bool started = painter.begin(printer);
  if (started) {
    DrawCalendarPage(painter, content);
    painter.end();
  }
  QGuiApplication::restoreOverrideCursor();
  return started;
}

void RunCalendarPrint(QWidget* window, QPlainTextEdit* noteEdit, const PrintedMonth& content) {
  if (window) window->setEnabled(false);
  // `content` is captured by reference, so it has to stay alive until the print run has called
  // back.
  mail::RunPrint(window, noteEdit, QStringLiteral("Calendar"),
                 [&content](QPrinter* printer) { PrintCalendarMonth(printer, content); });
}

}  // namespace jv::calendar
