// The sticker box at the lower left of the calendar window: one page of twenty stickers at a
// time and two arrows to turn the four pages. A click on a sticker tells the calendar window
// (WM_SETSTICKER with the cell, or WM_CLEARSTICKER for the eraser, page 0 cell 1); the window
// makes the sticker number from the cell and the page. The box also draws any sticker by
// number for the month and the day panel, and gives its picture for printing.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "CCellGrid.h"
#include "MonthFacts.h"
#include "ResourceModule.h"

class CImage;
class CImageButton;

// The messages the box sends its parent.
inline constexpr int WM_CLEARSTICKER = 1024;  // WM_USER
inline constexpr int WM_SETSTICKER = 1025;    // WM_USER + 1, wParam = cell 1..20

class CStickerBox : public QWidget {
 public:
  static constexpr int kPreviousPageId = 9080;
  static constexpr int kNextPageId = 9090;

  // Loads the sticker sheet (picture 9000 of `library`) and cuts its four pages.
  CStickerBox(const jv::ResourceModule& library, int scale);
  ~CStickerBox() override;

  // Makes the box a child of the calendar window at `position` on `background` (a cut of the
  // window's background, design size), with its arrows; page 0 shown.
  void Create(QWidget* calendarWindow, QPoint position, const QImage& background);
  // Where the focus goes back after a page turn.
  void SetNoteBox(QWidget* noteBox) { m_noteBox = noteBox; }

  int Page() const { return m_page; }
  // Turns by -1 or +1 page; no further than the first or the last.
  void TurnPage(int delta);
  QSize StickerSize() const { return QSize(kSide, kSide) * m_scale; }
  int Scale() const { return m_scale; }
  // The sticker area's width, which the month's layout leaves to the box.
  int AreaWidth() const { return m_stickerArea.x() + m_stickerArea.width(); }
  // The sticker area, in the box.
  QRect StickerArea() const { return m_stickerArea; }
  // The cell `cell` (1..20) of the page shown, in the box.
  QRect CellRect(int cell) const { return m_grid.CellRect(cell); }
  CImageButton* PreviousButton() const { return m_previous; }
  CImageButton* NextButton() const { return m_next; }

  // Draws sticker k (1..80) at `corner`, `StickerSize()` large; any other number draws
  // nothing.
  void DrawSticker(int k, QPainter& painter, QPoint corner) const;
  // Sticker k at its design size, transparent around it; null for a number outside 1..80.
  QImage StickerPicture(int k) const;
  // The masked picture of page 0..3, which printing cuts its stickers from; null without the
  // sticker sheet.
  const CImage* PagePicture(int page) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  static constexpr int kSide = jv::calendar::kStickerSize;

  int m_scale;
  int m_page = 0;
  QRect m_stickerArea;
  QImage m_sheet;
  std::array<QImage, jv::calendar::kStickerPages> m_pages;
  std::array<std::unique_ptr<CImage>, jv::calendar::kStickerPages> m_pagePictures;
  QImage m_background;
  CCellGrid m_grid;
  CImageButton* m_previous = nullptr;
  CImageButton* m_next = nullptr;
  QWidget* m_noteBox = nullptr;
  jv::ResourceModule m_library;
};
