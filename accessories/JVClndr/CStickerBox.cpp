/*
 * Cuts one sheet picture into pages at construction and keeps the cuts for painting and printing.
 * Create must follow before the box can be used, since it gives the parent, the background and the
 * arrows. The arrows change m_page through TurnPage, and the repaint it asks for shows the new
 * page. A click becomes a cell through the grid laid over the sticker area and goes to the parent
 * as an event, so the box itself keeps no chosen sticker.
 */
#include "CStickerBox.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "CImage.h"
#include "CImageButton.h"
#include "MessageEvent.h"

namespace {

constexpr unsigned kSheetId = 9000;
constexpr int kPageHeight = 144;
// The arrows' places in the box, in design pixels; the right one 93 pixels right of the left.
constexpr QPoint kPreviousCorner(30, 148);
constexpr int kNextShift = 93;
// The box's design size, that of its background.
constexpr QSize kBoxSize(189, 178);

// A picture of the desk palette with its transparent colour see-through.
QImage SeeThrough(const QImage& indexed) {
  QImage picture = indexed;
  if (picture.format() == QImage::Format_Indexed8 &&
      picture.colorCount() > CImage::kTransparentIndex) {
    // Changing this one palette entry makes all pixels of that index transparent. It has to happen
    // before the conversion below, which drops the palette.
    picture.setColor(CImage::kTransparentIndex, qRgba(0, 0, 0, 0));
  }
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// A scale below 1 counts as 1. m_scale is declared before m_stickerArea, so it is ready when the
// area is computed: at scale 2 the area starts at (6, 2) and measures 360 by 288.
CStickerBox::CStickerBox(const jv::ResourceModule& library, int scale)
    : m_scale(std::max(1, scale)),
      m_stickerArea(QPoint(3, 1) * m_scale, QSize(180, 144) * m_scale),
      m_library(library) {
  const CImage sheet(kSheetId, library);
  if (sheet.IsLoaded()) {
    m_sheet = SeeThrough(sheet.Bitmap());
    for (int p = 0; p < jv::calendar::kStickerPages; ++p) {
      const int top = kPageHeight * p;
      // A short sheet gives a short last page: with 500 rows, page 3 covers 432 to 500 and is 68
      // high.
      const int bottom = std::min(kPageHeight * (p + 1), m_sheet.height());
      const QRect cut(0, top, m_sheet.width(), bottom - top);
      m_pages[size_t(p)] = m_sheet.copy(cut);
      m_pagePictures[size_t(p)] = std::make_unique<CImage>(&sheet, &cut);
      m_pagePictures[size_t(p)]->Mask();
    }
  }
  m_grid.Set(m_stickerArea, kSide * m_scale, kSide * m_scale, 0);
  m_grid.SetCount(jv::calendar::kStickersPerPage);
}

// Defined here because destroying the page pictures needs the full CImage type, which the header
// only declares.
CStickerBox::~CStickerBox() = default;

void CStickerBox::Create(QWidget* calendarWindow, QPoint position, const QImage& background) {
  setParent(calendarWindow);
  setWindowTitle(QStringLiteral("Icon Box of Calendar"));
  m_background = background.scaled(background.size() * m_scale);
  const float s = float(m_scale);
  m_previous = new CImageButton;
  MakeButton(m_previous, QStringLiteral("Left Arrow Button of Sticker Selection"), 0,
             kPreviousCorner.x() * m_scale, kPreviousCorner.y() * m_scale, this, kPreviousPageId, s,
             m_library);
  m_previous->LoadBitmaps(kPreviousPageId, kPreviousPageId + 1, 0, kPreviousPageId + 2, m_library);
  m_previous->SizeToContent();
  m_next = new CImageButton;
  MakeButton(m_next, QStringLiteral("Right Arrow Button of Sticker Selection"), 0,
             (kPreviousCorner.x() + kNextShift) * m_scale, kPreviousCorner.y() * m_scale, this,
             kNextPageId, s, m_library);
  m_next->LoadBitmaps(kNextPageId, kNextPageId + 1, 0, kNextPageId + 2, m_library);
  m_next->SizeToContent();
  connect(m_previous, &QAbstractButton::clicked, this, [this] { TurnPage(-1); });
  connect(m_next, &QAbstractButton::clicked, this, [this] { TurnPage(+1); });
  setGeometry(QRect(position, kBoxSize * m_scale));
  m_previous->show();
  m_next->show();
  m_previous->setEnabled(false);
  // setParent leaves the box hidden, so it has to be shown here.
  show();
}

void CStickerBox::TurnPage(int delta) {
  // Past either end the clamped page equals the current one, so +1 on page 3 leaves the picture,
  // the arrows and the focus alone.
  const int page = std::clamp(m_page + delta, 0, jv::calendar::kStickerPages - 1);
  if (page == m_page) return;
  m_page = page;
  if (m_previous) m_previous->setEnabled(m_page > 0);
  if (m_next) m_next->setEnabled(m_page < jv::calendar::kStickerPages - 1);
  update();
  if (m_noteBox) m_noteBox->setFocus();
}

void CStickerBox::DrawSticker(int k, QPainter& painter, QPoint corner) const {
  const QImage sticker = StickerPicture(k);
  if (!sticker.isNull()) painter.drawImage(QRect(corner, StickerSize()), sticker);
}

QImage CStickerBox::StickerPicture(int k) const {
  const QRect cell = jv::calendar::StickerRectInSheet(k);
  // Without a loaded sheet its rectangle is empty and contains no cell, so the answer is null then
  // too.
  if (cell.isEmpty() || !m_sheet.rect().contains(cell)) return {};
  return m_sheet.copy(cell);
}

const CImage* CStickerBox::PagePicture(int page) const {
  if (page < 0 || page >= jv::calendar::kStickerPages) return nullptr;
  return m_pagePictures[size_t(page)].get();
}

void CStickerBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
  const QImage& page = m_pages[size_t(m_page)];
  if (!page.isNull()) {
    painter.drawImage(QRect(m_stickerArea.topLeft(), page.size() * m_scale), page);
  }
}

void CStickerBox::mousePressEvent(QMouseEvent* event) {
  const int cell = m_grid.Hit(event->position().toPoint());
  if (cell < 0 || !parentWidget()) return;
  // The eraser is on page 0 only; the same cell of another page is sent as a sticker.
  if (m_page == 0 && cell == jv::calendar::kEraserSticker) {
    jv::MessageEvent clear(jv::MessageEvent::privateType(WM_CLEARSTICKER));
    QCoreApplication::sendEvent(parentWidget(), &clear);
    return;
  }
  jv::MessageEvent set(jv::MessageEvent::privateType(WM_SETSTICKER), quintptr(cell));
  QCoreApplication::sendEvent(parentWidget(), &set);
}
