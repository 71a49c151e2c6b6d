/*
 * A stroke is a small state machine over the working picture. PenDown checks the cell, takes the
 * undo copy, applies the tool once and opens the stroke; PenMove and PenUp both continue it
 * through Stroke, which does nothing unless a press opened it. m_last links one pointer position
 * to the next, while a Hand drag works from its own copy and starting cell. Clear, Undo and Load
 * change the working picture outside any stroke.
 */
#include "IconEditSession.h"

#include "EditorColours.h"
#include "IconTools.h"

namespace jv::iconedit {

IconEditSession::IconEditSession(const CImage& picture, bool transparentBackground)
    : m_pristine(&picture, nullptr),
      m_working(&picture, nullptr),
      m_transparent(transparentBackground) {}

QRect IconEditSession::WholePicture() const {
  return QRect(QPoint(0, 0), m_working.GetSize());
}

uchar IconEditSession::Background() const {
  return IndexOf(m_working.Bitmap(), m_transparent ? kTransparent : kPlainWhite);
}

uchar IconEditSession::DrawingIndex() const {
  return IndexOf(m_working.Bitmap(), m_colour);
}

void IconEditSession::TakeUndoCopy() {
  m_undo = std::make_unique<CImage>(&m_working, nullptr);
}

std::optional<QRect> IconEditSession::PenDown(QPoint cell) {
  QImage& bits = m_working.Bitmap();
  if (!Contains(bits, cell)) return std::nullopt;
  m_penDown = true;
  // Taken before the tool writes, and not again in Stroke, so Undo goes back over the whole stroke
  // and not just its last segment.
  TakeUndoCopy();
  QRect changed = CellSpan(cell, cell);
  switch (m_tool) {
    case kPencil:
      m_working.SetFromResource(false);
      DrawLine(bits, cell, cell, DrawingIndex());
      break;
    case kEraser:
      m_working.SetFromResource(false);
      EraseSquare(bits, cell, IndexOf(bits, m_transparent ? kTransparent : kEraserWhite));
      changed = CellSpan(cell - QPoint(1, 1), cell + QPoint(1, 1));
      break;
    case kEyeDropper:
      m_colour = PaletteRelativeColourAt(bits, cell);
      break;
    case kPaint:
      m_working.SetFromResource(false);
      FloodFill(bits, cell, DrawingIndex());
      changed = WholePicture();
      break;
    case kHand:
      m_working.SetFromResource(false);
      m_moveStart = cell;
      // Each move redraws from this copy by the total distance from m_moveStart, so pixels pushed
      // over the edge return when the drag comes back.
      m_move = std::make_unique<CImage>(&m_working, nullptr);
      break;
    default:
      break;
  }
  m_last = cell;
  // An eraser press on (0, 0) spans (-1, -1) to (1, 1) and is cut to the four cells that exist.
  return changed.intersected(WholePicture());
}

std::optional<QRect> IconEditSession::PenMove(QPoint cell) {
  return Stroke(cell);
}

std::optional<QRect> IconEditSession::PenUp(QPoint cell) {
  // The release cell is drawn too, so this must run before m_penDown and m_move are cleared, as
  // Stroke needs both.
  std::optional<QRect> changed = Stroke(cell);
  m_penDown = false;
  m_move.reset();
  return changed;
}

std::optional<QRect> IconEditSession::Stroke(QPoint cell) {
  if (!m_penDown) return std::nullopt;
  QImage& bits = m_working.Bitmap();
  QRect changed;
  switch (m_tool) {
    case kPencil:
      DrawLine(bits, m_last, cell, DrawingIndex());
      changed = CellSpan(m_last, cell);
      break;
    case kEraser:
      // The centre decides: on a picture 48 high, cell (10, 48) erases nothing, although its
      // square would reach row 47.
      if (Contains(bits, cell)) {
        EraseSquare(bits, cell, IndexOf(bits, m_transparent ? kTransparent : kEraserWhite));
        changed = CellSpan(cell - QPoint(1, 1), cell + QPoint(1, 1));
      }
      break;
    case kHand:
      if (m_move) {
        ShiftPicture(bits, m_move->Bitmap(), cell - m_moveStart, Background());
        changed = WholePicture();
      }
      break;
    default:
      break;
  }
  // Kept even when the cell is outside, so that a pencil line re-entering the picture starts from
  // where the pointer really was.
  m_last = cell;
  changed = changed.intersected(WholePicture());
  if (changed.isEmpty()) return std::nullopt;
  return changed;
}

void IconEditSession::Clear() {
  TakeUndoCopy();
  FillAll(m_working.Bitmap(), Background());
  m_working.SetFromResource(false);
}

bool IconEditSession::Undo() {
  if (!m_undo) return false;
  m_working.Bitmap() = m_undo->Bitmap().copy();
  m_undo.reset();
  return true;
}

void IconEditSession::Load(const CImage& picture) {
  // Pixels are copied by index from the top left corner, clipped, and the working picture keeps
  // its own size and colour table. No undo copy is taken, so an earlier one stays usable after
  // Revert.
  if (picture.IsLoaded()) CopyOnto(m_working.Bitmap(), picture.Bitmap(), QPoint(0, 0));
  m_working.SetFromResource(picture.IsFromResource());
}

}  // namespace jv::iconedit
