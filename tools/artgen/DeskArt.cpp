#include "DeskArt.h"

#include <QPainter>

#include "PictureArt.h"

namespace artgen {
namespace {

// The hatch of the accessory mode: rows 0x55 and 0xAA, a set bit white.
void drawCheckerboard(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      if ((x + y) % 2 == 1) painter.fillRect(x, y, 1, 1, Qt::white);
    }
  }
}

// The border: one course of three bricks in warm colours with pale mortar; the border tiles it
// half a tile further left each row, so the joints fall in the middle of the bricks below.
void drawBricks(QPainter& painter, QSize size) {
  const QColor mortar(238, 226, 200);
  const QColor bricks[] = {QColor(205, 84, 56), QColor(226, 120, 62), QColor(186, 70, 60)};
  painter.fillRect(QRect(QPoint(0, 0), size), mortar);
  const int brick = size.width() / 3;
  for (int i = 0; i < 3; ++i) {
    const QRect face(i * brick + 1, 1, brick - 3, size.height() - 3);
    painter.fillRect(face, bricks[i]);
    painter.fillRect(face.left(), face.top(), face.width(), 2, bricks[i].lighter(125));
    painter.fillRect(face.left(), face.bottom() - 1, face.width(), 2, bricks[i].darker(125));
    painter.fillRect(face.left() + brick / 4, face.top() + 5, 3, 2, bricks[i].lighter(115));
    painter.fillRect(face.right() - brick / 3, face.bottom() - 6, 2, 2, bricks[i].darker(115));
  }
}

}  // namespace

std::vector<ArtItem> deskArt() {
  return {
      pictureResource("Joyvale", 1000, QSize(1, 1), PictureFile::Pcx, [](QPainter&, QSize) {}),
      pictureResource("Joyvale", 135, QSize(8, 8), PictureFile::Bitmap, drawCheckerboard),
      pictureResource("Joyvale", 199, QSize(96, 20), PictureFile::Bitmap, drawBricks),
  };
}

}  // namespace artgen
