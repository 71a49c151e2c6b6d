/*
 * Shows one month at a time, chosen by its offset from the current month, and reads and changes
 * the note and sticker of its selected day. Layout comes first, because ChangeMonth builds the hit
 * grid from the laid-out rectangle; ChangeMonth then fetches the month's facts and day list, which
 * painting and the note and sticker calls rely on. The day list is borrowed from the calendar, so
 * after the calendar is rebuilt or realigned ChangeMonth has to run again before m_days is used.
 * Without a day list, setters do nothing and getters report nothing.
 */
#include "CMonthView.h"

#include <QPainter>

#include "CFullList.h"
#include "CImage.h"
#include "CMonthList.h"
#include "CStickerBox.h"
#include "CalendarFont.h"

namespace {

using jv::calendar::LayoutTarget;

constexpr std::array<unsigned, 3> kExtensionIds = {9004, 9002, 9003};  // blank, one, two cells
const QColor kEmptyCell(110, 153, 203);
const QColor kSelectedCell(255, 255, 0);
const std::array<QColor, 7> kDayNameColours = {
    QColor(31, 191, 236), QColor(199, 43, 88),   QColor(35, 200, 93), QColor(230, 143, 21),
    QColor(99, 57, 255),  QColor(101, 199, 243), QColor(255, 237, 35)};
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

}  // namespace

CMonthView::CMonthView(const jv::calendar::CalendarDate& today, int scale,
                       const jv::ResourceModule& library)
    : m_today(today), m_scale(std::max(1, scale)), m_selectedDay(today.day) {
  // The index in m_extensions equals the number of extra cells the picture shows, which lets Paint
  // pick it directly; a picture that fails to load stays null and is skipped there.
  for (size_t i = 0; i < kExtensionIds.size(); ++i) {
    const CImage picture(kExtensionIds[i], library);
    if (picture.IsLoaded()) {
      m_extensions[i] = picture.Bitmap().convertToFormat(QImage::Format_RGB32);
    }
  }
  // No day can be hit on this first grid, since its count stays 0 until ChangeMonth sets the
  // month's length.
  m_hitGrid.Set(QRect(0, 0, 100, 100), 10, 10, 0);
}

int CMonthView::Layout(const QRect& design, int stickerWidth) {
  m_layout = jv::calendar::LayOutMonth(design.left(), design.top(), design.left() + design.width(),
                                       design.top() + design.height(), stickerWidth,
                                       LayoutTarget::kScreen, m_scale, m_extensions[2].size());
  return m_layout.result;
}

jv::calendar::DisplayedMonth CMonthView::Displayed() const {
  return jv::calendar::DisplayedMonthAt(m_offset, m_today);
}

// Day 0 stands for today's number, and a day past the month's end becomes its last day. Going from
// the 31st to a month of 30 days selects the 30th, and the 30th stays selected in the month after.
int CMonthView::ClampDay(int day, int today, int length) {
  if (day == 0) day = today;
  return std::min(day, length);
}

bool CMonthView::ChangeMonth(int delta) {
  if (delta != 0) {
    const int offset = m_offset + delta;
    // Nothing has changed yet at this point, so a refused step leaves the shown month and the
    // selected day as they were.
    if (offset < kFirstOffset || offset > kLastOffset) return false;
    m_offset = offset;
  } else {
    m_offset = 0;
    // Going back to the current month also selects today again, even when delta is 0 because that
    // month is already shown.
    m_selectedDay = m_today.day;
  }
  const jv::calendar::DisplayedMonth shown = Displayed();
  m_facts = shown.Facts();
  const QRect& grid = m_layout.grid;
  const int row = grid.height() / 5;
  // The layout's grid has five rows, or 35 cells. A month of 31 days starting in column 6 needs 6
  // + 31 = 37, so the hit area grows by one row to let its last two days be clicked.
  m_hitGrid.Set(grid.adjusted(0, 0, 0, m_facts.NeedsSixthRow() ? row : 0), grid.width() / 7, row,
                m_facts.firstWeekday);
  m_hitGrid.SetCount(m_facts.length);
  m_selectedDay = ClampDay(m_selectedDay, m_today.day, m_facts.length);
  m_days = m_list ? m_list->GetMonthDays(shown.listIndex) : nullptr;
  return true;
}

// Returns the day selected before, whose cell still shows the selection colour until it is
// repainted. The day is not checked here, so it should come from the shown month.
int CMonthView::Select(int day) {
  const int old = m_selectedDay;
  m_selectedDay = day;
  return old;
}

QRect CMonthView::DayCellRect(int day) const {
  const QPoint cell = m_facts.CellOf(day);
  return QRect(m_layout.CellCorner(cell.x(), cell.y(), LayoutTarget::kScreen, m_scale),
               m_layout.cellSize);
}

void CMonthView::SetNote(const QString& text) {
  if (m_days) m_days->SetNote(m_selectedDay, text);
}

bool CMonthView::GetNote(QString& text) const {
  return m_days && m_days->GetNote(m_selectedDay, text);
}

void CMonthView::SetSticker(int sticker) {
  if (m_days) m_days->SetSticker(m_selectedDay, sticker);
}

int CMonthView::GetSticker() const {
  return m_days ? m_days->GetSticker(m_selectedDay) : 0;
}

// The flags choose the background parts; day picks a single cell to repaint, or all days when it
// is 0. The extra cells below the fifth row are redrawn on every call, whatever the flags.
void CMonthView::Paint(QPainter& painter, unsigned flags, int day) {
  painter.save();
  painter.setPen(Qt::black);
  if (flags & kHeader) {
    painter.setFont(jv::calendar::CalendarFont(-(m_layout.headerBand.height() - 5)));
    for (int i = 0; i < 7; ++i) {
      const QRect& cell = m_layout.dayNameCells[size_t(i)];
      painter.fillRect(cell, kDayNameColours[size_t(i)]);
      painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, jv::calendar::ShortDayName(i));
    }
  }
  if (flags & kGrid) {
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 7; ++column) {
        painter.fillRect(QRect(m_layout.CellCorner(column, row, LayoutTarget::kScreen, m_scale),
                               m_layout.cellSize),
                         kEmptyCell);
      }
    }
  }
  const auto blit = [&](const QImage& picture) {
    if (!picture.isNull()) {
      painter.drawImage(QRect(m_layout.extension.topLeft(), picture.size() * m_scale), picture);
    }
  };
  // This wipes the extra cells left by the month painted before. m_hadExtension is renewed by each
  // Paint, so the first one after a change of month needs kBlankExtension, or the old cells stay
  // on screen.
  if ((flags & kBlankExtension) && m_hadExtension) blit(m_extensions[0]);
  const int cells = m_facts.ExtensionCells();
  if (cells > 0) {
    blit(m_extensions[size_t(cells)]);
    // The picture just drawn covers these days, so they are painted again even when a single other
    // day was asked for. With 31 days and 2 cells, d takes 30 and 31.
    for (int d = m_facts.length - cells + 1; d <= m_facts.length; ++d) PaintDay(painter, d, true);
  }
  m_hadExtension = cells > 0;

  if (day != 0) {
    PaintDay(painter, day, true);
  } else {
    // These cells are painted without clearing them first, so a repaint of the whole month needs
    // kGrid, or new text lands on top of the old.
    for (int d = 1; d <= m_facts.length; ++d) PaintDay(painter, d, false);
  }
  painter.restore();
}

// With alone set, an unselected cell is filled first, which removes an old selection, note mark or
// sticker. The selected cell is filled in either case.
void CMonthView::PaintDay(QPainter& painter, int day, bool alone) const {
  const QRect cell = DayCellRect(day);
  if (day == m_selectedDay) {
    painter.fillRect(cell, kSelectedCell);
  } else if (alone) {
    painter.fillRect(cell, kEmptyCell);
  }
  const int h = m_layout.cellSize.height();
  painter.setFont(jv::calendar::CalendarFont(-(h / 4)));
  painter.drawText(QRect(cell.topLeft() + QPoint(2, 0), cell.size()), kTextFlags,
                   QString::number(day));
  const CDayObj* found = m_days ? m_days->Find(day) : nullptr;
  if (!found) return;
  if (found->m_hasNote) {
    painter.setFont(jv::calendar::CalendarFont(-(h / 6)));
    // The mark starts a little left of the cell's middle, clear of the day number on the left. In
    // a cell 60 high the number's font size is 15 and the mark's is 10.
    painter.drawText(QRect(cell.topLeft() + QPoint(cell.width() / 2 - 5 * m_scale, 2), cell.size()),
                     kTextFlags, QStringLiteral("NOTE"));
  }
  if (found->m_sticker && m_stickers) {
    // The sticker sits in the bottom left corner, 2 pixels from both edges: one 30 high in a cell
    // 60 high starts 60 - 30 - 2 = 28 below the cell's top.
    m_stickers->DrawSticker(
        found->m_sticker, painter,
        QPoint(cell.x() + 2, cell.y() + h - m_stickers->StickerSize().height() - 2));
  }
}
