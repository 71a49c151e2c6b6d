/*
 * These are stateless operations that write palette indices straight into the rows of an 8-bit
 * picture. Lines, squares and copies go through Put, which drops coordinates outside the picture,
 * so callers may pass cells beyond its edges. FloodFill makes its own bounds check because it must
 * also read each pixel. ShiftPicture is built from FillAll followed by CopyOnto.
 */
#include "IconTools.h"

#include <cstdlib>
#include <vector>

namespace jv::iconedit {
namespace {

// C++ division rounds towards zero, so a negative inexact quotient is lowered by one: -1 / 4 gives
// 0 and becomes -1, while -4 / 4 is exact and stays -1.
int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

void Put(QImage& picture, int x, int y, uchar index) {
  if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height()) {
    picture.scanLine(y)[x] = index;
  }
}

}  // namespace

QPoint PointerCell(QPoint pixel, int cell) {
  if (cell <= 0) return QPoint(-1, -1);
  return QPoint(FloorDiv(pixel.x(), cell), FloorDiv(pixel.y(), cell));
}

bool Contains(const QImage& picture, QPoint cell) {
  return cell.x() >= 0 && cell.y() >= 0 && cell.x() < picture.width() &&
         cell.y() < picture.height();
}

// Bresenham's line, every step inside the picture written.
void DrawLine(QImage& picture, QPoint from, QPoint to, uchar index) {
  int x = from.x(), y = from.y();
  // dy is kept negative so that one error term serves both axes. From (1, 1) to (5, 3), dx is 4,
  // dy is -2 and error starts at 2; the pixels are (1, 1), (2, 2), (3, 2), (4, 3), (5, 3).
  const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Put(picture, x, y, index);
    if (x == to.x() && y == to.y()) break;
    // Fixed before either step, because the y test must not see the error already changed by the x
    // step; both may happen for a diagonal move.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void EraseSquare(QImage& picture, QPoint cell, uchar index) {
  for (int y = cell.y() - 1; y <= cell.y() + 1; ++y) {
    for (int x = cell.x() - 1; x <= cell.x() + 1; ++x) Put(picture, x, y, index);
  }
}

bool FloodFill(QImage& picture, QPoint seed, uchar index) {
  if (!Contains(picture, seed)) return false;
  const uchar old = picture.constScanLine(seed.y())[seed.x()];
  // Without this the loop would never end, since a filled pixel would still hold the old index and
  // be spread from again.
  if (old == index) return false;
  std::vector<QPoint> pending{seed};
  while (!pending.empty()) {
    const QPoint p = pending.back();
    pending.pop_back();
    // A pixel can be queued by several neighbours, so it is tested when taken out, and later
    // copies of it are skipped.
    if (!Contains(picture, p) || picture.constScanLine(p.y())[p.x()] != old) continue;
    picture.scanLine(p.y())[p.x()] = index;
    pending.insert(pending.end(),
                   {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
  }
  return true;
}

void FillAll(QImage& picture, uchar index) {
  for (int y = 0; y < picture.height(); ++y) {
    std::fill_n(picture.scanLine(y), picture.width(), index);
  }
}

void CopyOnto(QImage& picture, const QImage& from, QPoint at) {
  for (int y = 0; y < from.height(); ++y) {
    const uchar* row = from.constScanLine(y);
    for (int x = 0; x < from.width(); ++x) Put(picture, x + at.x(), y + at.y(), row[x]);
  }
}

// `moved` must be a different picture from `picture`, which is wiped before the copying starts.
void ShiftPicture(QImage& picture, const QImage& moved, QPoint shift, uchar background) {
  FillAll(picture, background);
  CopyOnto(picture, moved, shift);
}

QRect CellSpan(QPoint a, QPoint b) {
  return QRect(a, b).normalized();
}

}  // namespace jv::iconedit
