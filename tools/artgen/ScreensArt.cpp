/*
 * Draws the desk program's screen pictures and lists them as PCX items of its module. Each drawing
 * paints from back to front on a transparent canvas, and what it leaves bare stays transparent in
 * the file. The arrows and the stop sign scale with the size they are given, but most other shapes
 * stand at fixed coordinates, so a size in the list at the end can't be changed without adjusting
 * its drawing.
 */
#include "ScreensArt.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "PictureArt.h"

namespace artgen {
namespace {

const QColor kOutline(20, 60, 140);

// Only the sky follows the size; the rest is laid out for 640 × 480. The order matters: the hills
// reach below the picture and are cut off there, and the board must come after them because it
// covers their tops.
void DrawSelectionScreen(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(150, 210, 255));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 220, 60));
  painter.drawEllipse(QPointF(560, 70), 40, 40);
  painter.setBrush(Qt::white);
  for (const QPointF& cloud : {QPointF(120, 60), QPointF(330, 95)}) {
    painter.drawEllipse(cloud, 50, 20);
    painter.drawEllipse(cloud + QPointF(30, -12), 30, 20);
  }
  painter.setBrush(QColor(110, 190, 80));
  painter.drawEllipse(QPointF(150, 520), 330, 200);
  painter.setBrush(QColor(80, 160, 60));
  painter.drawEllipse(QPointF(520, 540), 320, 210);
  // The board the children's tiles stand on.
  painter.setPen(QPen(kOutline, 4));
  painter.setBrush(QColor(170, 110, 60));
  painter.drawRoundedRect(QRectF(60, 140, 520, 322), 24, 24);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(200, 140, 80));
  // Leaves a darker rim of 11 pixels at the sides and 14 above.
  painter.drawRoundedRect(QRectF(71, 154, 498, 297), 16, 16);
  // Four small houses on the hill, one per tile of a page.
  for (int i = 0; i < 4; ++i) {
    // The houses stand at x 90, 230, 370 and 510. Their walls end at y 120 + 18 = 138, just where
    // the board's 4-pixel outline around y 140 begins.
    const double x = 90 + i * 140;
    painter.setBrush(QColor(235, 87, 87));
    painter.drawPolygon(QPolygonF({QPointF(x, 120), QPointF(x + 30, 95), QPointF(x + 60, 120)}));
    painter.setBrush(QColor(255, 240, 200));
    painter.drawRect(QRectF(x + 8, 120, 44, 18));
  }
}

void DrawPressedTile(QPainter& painter, QSize size) {
  painter.setPen(QPen(kOutline, 3));
  painter.setBrush(QColor(255, 150, 40));
  // The inset keeps the 3-pixel outline inside the picture; outside the rounded corners the canvas
  // stays transparent.
  painter.drawRoundedRect(QRectF(3, 3, size.width() - 6, size.height() - 6), 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 210, 140));
  painter.drawRoundedRect(QRectF(11, 97, size.width() - 22, 10), 5, 5);
  // The frame of the child's 48 × 48 picture at (55, 12), as on the tile.
  painter.setPen(QPen(kOutline, 3));
  painter.setBrush(Qt::white);
  // The outline lies outside the picture's own pixels, 55 to 102 across and 12 to 59 down, so the
  // picture does not cover it.
  painter.drawRect(QRect(52, 9, 53, 53));
}

// A red stop sign; `down` draws it pressed.
Drawing StopButton(bool down) {
  return [down](QPainter& painter, QSize size) {
    // Two pixels less than half the width leave room for the white outline and for the one-pixel
    // shift of the pressed sign.
    const double r = size.width() / 2.0 - 2;
    const QPointF c(size.width() / 2.0 + (down ? 1 : 0), size.height() / 2.0 + (down ? 1 : 0));
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
      // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and right.
      const double angle = (22.5 + 45 * i) * 3.14159265358979 / 180;
      octagon << c + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(down ? QColor(170, 20, 20) : QColor(220, 30, 30));
    painter.drawPolygon(octagon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The bar's height r / 3.5 is twice r / 7, which centres it: with a width of 60, r is 28 and
    // the bar is 28 × 8, starting 4 pixels above the centre.
    painter.drawRect(QRectF(c.x() - r / 2, c.y() - r / 7, r, r / 3.5));
  };
}

// A round arrow button pointing left or right: up, down or switched off.
enum class Face { Up, Down, Off };

// One drawing serves both sizes in the list, as its triangle is given in fractions of the size.
// Pressing changes only the fill, with no shift, and the switched-off face also loses its blue
// outline.
Drawing ArrowButton(bool right, Face face) {
  return [right, face](QPainter& painter, QSize size) {
    const QColor fill = face == Face::Off    ? QColor(170, 170, 170)
                        : face == Face::Down ? QColor(30, 110, 200)
                                             : QColor(60, 150, 255);
    const double w = size.width();
    const double h = size.height();
    painter.setPen(QPen(face == Face::Off ? QColor(110, 110, 110) : kOutline, 2));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1, 1, w - 3, h - 3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Mirrors the triangle about the centre. At 46 pixels the tip lies 12.9 pixels to the pointing
    // side and the flat edge 5.5 to the other.
    const double s = right ? 1 : -1;
    const QPointF c(w / 2, h / 2);
    painter.drawPolygon(
        QPolygonF({c + QPointF(s * w * 0.28, 0), c + QPointF(-s * w * 0.12, -h * 0.26),
                   c + QPointF(-s * w * 0.12, h * 0.26)}));
  };
}

// A plug pulled from its socket.
Drawing DisconnectButton(bool down) {
  return [down](QPainter& painter, QSize size) {
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(down ? QColor(200, 150, 0) : QColor(255, 200, 40));
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 8, 8);
    // From here on the places are fixed for a 40 × 40 button. The space between x 18 and 24 keeps
    // the two halves apart, and the blue pen set above outlines every piece.
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRect(QRectF(8, 14, 10, 12));
    painter.drawRect(QRectF(4, 16, 4, 2));
    painter.drawRect(QRectF(4, 22, 4, 2));
    painter.setBrush(QColor(230, 60, 60));
    painter.drawRect(QRectF(24, 13, 10, 14));
    painter.drawLine(QPointF(34, 20), QPointF(38, 20));
  };
}

void DrawBadge(QPainter& painter, QSize size) {
  painter.setPen(QPen(kOutline, 2));
  painter.setBrush(QColor(102, 187, 68));
  painter.drawEllipse(QRectF(1, 1, size.width() - 3, size.height() - 3));
  painter.setPen(QPen(Qt::white, 3));
  // The two strokes meet at (10, 17) to form the tick, placed for a 24 × 24 badge.
  painter.drawLine(QPointF(6, 12), QPointF(10, 17));
  painter.drawLine(QPointF(10, 17), QPointF(18, 6));
}

void DrawProgramWindow(QPainter& painter, QSize size) {
  painter.setPen(QPen(kOutline, 2));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(3, 5, size.width() - 7, size.height() - 10));
  painter.setBrush(QColor(51, 136, 255));
  // The title bar shares the window's left, top and right edges; its outline also draws the line
  // beneath it.
  painter.drawRect(QRectF(3, 5, size.width() - 7, 6));
}

ArtItem Picture(unsigned id, QSize size, Drawing draw) {
  return pictureResource("Joyvale", id, size, PictureFile::Pcx, std::move(draw));
}

}  // namespace

std::vector<ArtItem> screensArt() {
  // The arrows beside the desk's middle shelf end two pixels before it (48 + 46 < 96).
  const QSize arrow(46, 46);
  // For the minimised shelf; ArrowButton scales to it.
  const QSize small(30, 30);
  return {
      Picture(1063, QSize(640, 480), DrawSelectionScreen),
      Picture(1072, QSize(163, 114), DrawPressedTile),
      Picture(1200, QSize(60, 60), StopButton(false)),
      Picture(1201, QSize(60, 60), StopButton(true)),
      Picture(1060, arrow, ArrowButton(false, Face::Up)),
      Picture(1061, arrow, ArrowButton(false, Face::Down)),
      Picture(1062, arrow, ArrowButton(false, Face::Off)),
      Picture(1064, arrow, ArrowButton(true, Face::Up)),
      Picture(1065, arrow, ArrowButton(true, Face::Down)),
      Picture(1066, arrow, ArrowButton(true, Face::Off)),
      Picture(1022, QSize(40, 40), DisconnectButton(false)),
      Picture(1023, QSize(40, 40), DisconnectButton(true)),
      Picture(1100, small, ArrowButton(false, Face::Up)),
      Picture(1101, small, ArrowButton(false, Face::Down)),
      Picture(1102, small, ArrowButton(false, Face::Off)),
      Picture(1103, small, ArrowButton(true, Face::Up)),
      Picture(1104, small, ArrowButton(true, Face::Down)),
      Picture(1105, small, ArrowButton(true, Face::Off)),
      Picture(151, QSize(24, 24), DrawBadge),
      Picture(1899, QSize(32, 32), DrawProgramWindow),
  };
}

}  // namespace artgen
