// What the icon editor does to its picture, without windows: the pristine copy (the picture
// as opened), the working copy (edited and handed back), one undo copy, the move copy of a
// Hand drag, the current colour and tool. The editor's windows only turn the adult's pointer
// and clicks into these calls and repaint the cells they answer.
//
// Cells are picture pixels. A press on a cell outside the picture starts nothing; a stroke
// that leaves the picture changes only the pixels inside it.
#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

#include "CImage.h"
#include "RasterDC.h"

namespace jv::iconedit {

// The tools, by id: also the tool buttons' control ids and their cursors' resource ids.
enum Tool : int {
  kNoTool = 0,
  kPencil = 142,
  kEraser = 144,
  kEyeDropper = 145,
  kPaint = 146,
  kHand = 147,
};

class IconEditSession {
 public:
  // Copies `picture`, which is never changed. With a transparent background erasing,
  // clearing and moving leave palette index 10, else white.
  IconEditSession(const CImage& picture, bool transparentBackground);

  const CImage& Pristine() const { return m_pristine; }
  CImage& Working() { return m_working; }
  const CImage& Working() const { return m_working; }
  bool HasUndo() const { return m_undo != nullptr; }
  bool TransparentBackground() const { return m_transparent; }

  ColorRef Colour() const { return m_colour; }
  void SetColour(ColorRef colour) { m_colour = colour; }
  int CurrentTool() const { return m_tool; }
  void SetTool(int tool) { m_tool = tool; }

  // The pointer pressed, moved with the button down, and released over cell `cell`. Each
  // answers the cells to repaint (a span of cells; the whole picture when it changed
  // everywhere), or nothing when nothing was done.
  std::optional<QRect> PenDown(QPoint cell);
  std::optional<QRect> PenMove(QPoint cell);
  std::optional<QRect> PenUp(QPoint cell);

  // Empties the picture to the background; the undo copy is the picture before.
  void Clear();
  // Brings back the undo copy's pixels; false when there was none (one level only).
  bool Undo();
  // The pixels and the from-resource flag of `picture` (Revert gives the pristine copy).
  void Load(const CImage& picture);
  void Revert() { Load(m_pristine); }

  QRect WholePicture() const;

 private:
  std::optional<QRect> Stroke(QPoint cell);
  uchar Background() const;
  uchar DrawingIndex() const;
  void TakeUndoCopy();

  CImage m_pristine;
  CImage m_working;
  std::unique_ptr<CImage> m_undo;
  std::unique_ptr<CImage> m_move;
  bool m_transparent;
  bool m_penDown = false;
  ColorRef m_colour = RGB(255, 255, 255);
  int m_tool = kNoTool;
  QPoint m_last;
  QPoint m_moveStart;
};

}  // namespace jv::iconedit
