/*
 * Lists the pictures that the graphics, theme and accessory test modules load, each entry pairing
 * a resource id, size and file type with a drawing function. The functions paint through the
 * painter they are given and keep no state between calls, so several entries can share one of
 * them. Sizes are set in the list, and the drawings lean on them to differing degrees.
 */
#include "GraphicsTestArt.h"

#include <QPainterPath>

#include "DeskPalette.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const QColor kOutline(51, 51, 102);

void drawPaletteSwatch(QPainter& painter, QSize) {
  // Needs a 16 by 16 picture to show every entry: colour 37 lands at column 5, row 2.
  for (int i = 0; i < 256; ++i) {
    const jv::PaletteEntry& e = deskPalette()[size_t(i)];
    painter.fillRect(i % 16, i / 16, 1, 1, QColor(e.red, e.green, e.blue));
  }
}

enum class Face { Up, Down, Focus, Disabled };

// A rounded green button with a white "play" arrow; pressed it is darker and sunk by one
// pixel, focused it has a yellow ring, disabled it is grey.
Drawing buttonFace(Face face) {
  // The face is captured by value because the returned function outlives this call.
  return [face](QPainter& painter, QSize size) {
    const QColor body = face == Face::Down       ? QColor(0, 153, 0)
                        : face == Face::Disabled ? QColor(153, 153, 153)
                                                 : QColor(51, 204, 51);
    const int sink = face == Face::Down ? 1 : 0;
    // The margin leaves room for the sunk outline: at 28 rows the pressed pill's lower edge falls
    // on row 27, the last one.
    const QRect pill = QRect(QPoint(1, 1 + sink), size - QSize(3, 3));
    // Painted before the pill, which covers all but the rim and so leaves a ring.
    if (face == Face::Focus) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 0));
      painter.drawRoundedRect(QRect(QPoint(0, 0), size - QSize(1, 1)), 9, 9);
    }
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(pill, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face == Face::Disabled ? QColor(221, 221, 221) : QColor(255, 255, 255));
    // Taken from the pill, so the arrow sinks with it.
    const QPoint c = pill.center();
    painter.drawPolygon(QPolygon({c + QPoint(-5, -7), c + QPoint(-5, 7), c + QPoint(7, 0)}));
  };
}

// A red ring: transparent around it and in its hole.
void drawRing(QPainter& painter, QSize size) {
  QPainterPath ring;
  ring.addEllipse(QRectF(0, 0, size.width(), size.height()));
  // The path's default odd-even fill leaves the inner ellipse unpainted. At 12 pixels the hole is
  // 4 wide and starts at 4.
  ring.addEllipse(
      QRectF(size.width() / 3.0, size.height() / 3.0, size.width() / 3.0, size.height() / 3.0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 51, 51));
  painter.drawPath(ring);
}

// Sky, sun, grass and a little house.
void drawScene(QPainter& painter, QSize size) {
  const int w = size.width(), h = size.height();
  painter.fillRect(0, 0, w, h * 2 / 3, QColor(135, 206, 250));
  // The grass takes what the rounded sky height leaves, so no row is missed: of 64 rows, 42 are
  // sky and 22 grass.
  painter.fillRect(0, h * 2 / 3, w, h - h * 2 / 3, QColor(51, 153, 51));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 204, 0));
  painter.drawEllipse(QRect(w - 22, 4, 16, 16));
  painter.setBrush(QColor(255, 224, 189));
  painter.drawRect(QRect(12, h / 2 - 2, 24, 18));
  painter.setBrush(QColor(204, 51, 0));
  painter.drawPolygon(
      QPolygon({QPoint(8, h / 2 - 2), QPoint(24, h / 2 - 16), QPoint(40, h / 2 - 2)}));
  painter.setBrush(QColor(141, 85, 36));
  // The door ends at h / 2 + 16, level with the foot of the wall.
  painter.drawRect(QRect(21, h / 2 + 6, 6, 10));
}

// Black columns one pixel wide on white, one in two: a theme's own dimming pattern.
void drawStripes(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  for (int x = 0; x < size.width(); x += 2) painter.fillRect(x, 0, 1, size.height(), Qt::black);
}

}  // namespace

// Ring 1300 appears twice on purpose, as PCX and as BMP, from the same drawing.
std::vector<ArtItem> graphicsTestArt() {
  const std::string module = "GRAPHICSTEST";
  const QSize face(40, 28), ring(12, 12), scene(96, 64);
  return {
      pictureResource(module, 1000, QSize(16, 16), PictureFile::Pcx, drawPaletteSwatch),
      pictureResource(module, 1234, face, PictureFile::Pcx, buttonFace(Face::Up)),
      pictureResource(module, 1235, face, PictureFile::Pcx, buttonFace(Face::Down)),
      pictureResource(module, 1236, face, PictureFile::Pcx, buttonFace(Face::Focus)),
      pictureResource(module, 1237, face, PictureFile::Pcx, buttonFace(Face::Disabled)),
      pictureResource(module, 1300, ring, PictureFile::Pcx, drawRing),
      pictureResource(module, 1300, ring, PictureFile::Bmp, drawRing),
      pictureResource(module, 1400, scene, PictureFile::Pcx, drawScene),
      pictureResource("THEMETEST", 12000, ring, PictureFile::Pcx, drawRing),
      pictureResource("THEMETEST", 130, QSize(8, 8), PictureFile::Bitmap, drawStripes),
      pictureResource("ACCTEST", 12031, face, PictureFile::Pcx, buttonFace(Face::Up)),
  };
}

}  // namespace artgen
