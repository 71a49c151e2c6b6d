#include "DeskArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

#include "PictureArt.h"
#include "SoundArt.h"

namespace artgen {
namespace {

constexpr unsigned kFirstItemPicture = 1800;
constexpr int kItemPictures = 150;
const QSize kItemSize(32, 32);

// Ten bright colours a child tells apart, each with a darker outline.
const std::array<QColor, 10> kItemColours = {
    QColor(235, 87, 87),  QColor(255, 153, 51),  QColor(255, 204, 0),  QColor(102, 187, 68),
    QColor(0, 170, 170),  QColor(51, 136, 255),  QColor(136, 85, 221), QColor(238, 102, 170),
    QColor(153, 102, 51), QColor(119, 119, 136),
};

// Fifteen simple shapes on a rounded tile: a circle, a square, a triangle, stars, a heart,
// a house, a note, a ball, a sun, a moon, a flower, a diamond, a cross, a kite and a cloud.
void DrawShape(QPainter& painter, int shape) {
  const QPointF c(16, 16);
  switch (shape) {
    case 0:
      painter.drawEllipse(c, 9, 9);
      break;
    case 1:
      painter.drawRect(QRectF(7, 7, 18, 18));
      break;
    case 2:
      painter.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(26, 25), QPointF(6, 25)}));
      break;
    case 3:
      painter.drawPolygon(starPolygon(c, 11, 5, 5));
      break;
    case 4: {
      QPainterPath heart;
      heart.moveTo(16, 26);
      heart.cubicTo(2, 16, 8, 4, 16, 11);
      heart.cubicTo(24, 4, 30, 16, 16, 26);
      painter.drawPath(heart);
      break;
    }
    case 5:
      painter.drawPolygon(
          QPolygonF({QPointF(16, 5), QPointF(27, 15), QPointF(24, 15), QPointF(24, 26),
                     QPointF(8, 26), QPointF(8, 15), QPointF(5, 15)}));
      break;
    case 6:
      painter.drawEllipse(QPointF(12, 23), 4, 3);
      painter.drawRect(QRectF(15, 7, 2, 16));
      painter.drawRect(QRectF(15, 7, 8, 3));
      break;
    case 7:
      painter.drawEllipse(c, 10, 10);
      painter.drawLine(QPointF(6, 16), QPointF(26, 16));
      painter.drawLine(QPointF(16, 6), QPointF(16, 26));
      break;
    case 8:
      painter.drawEllipse(c, 6, 6);
      for (int i = 0; i < 8; ++i) {
        const double a = M_PI * i / 4;
        painter.drawLine(c + QPointF(8 * std::cos(a), 8 * std::sin(a)),
                         c + QPointF(12 * std::cos(a), 12 * std::sin(a)));
      }
      break;
    case 9: {
      QPainterPath moon;
      moon.addEllipse(c, 10, 10);
      QPainterPath bite;
      bite.addEllipse(c + QPointF(5, -3), 8, 8);
      painter.drawPath(moon.subtracted(bite));
      break;
    }
    case 10:
      for (int i = 0; i < 5; ++i) {
        const double a = 2 * M_PI * i / 5;
        painter.drawEllipse(c + QPointF(6 * std::cos(a), 6 * std::sin(a)), 4, 4);
      }
      painter.drawEllipse(c, 3, 3);
      break;
    case 11:
      painter.drawPolygon(
          QPolygonF({QPointF(16, 5), QPointF(26, 16), QPointF(16, 27), QPointF(6, 16)}));
      break;
    case 12:
      painter.drawRect(QRectF(13, 6, 6, 20));
      painter.drawRect(QRectF(6, 13, 20, 6));
      break;
    case 13:
      painter.drawPolygon(
          QPolygonF({QPointF(16, 4), QPointF(24, 13), QPointF(16, 28), QPointF(8, 13)}));
      painter.drawLine(QPointF(8, 13), QPointF(24, 13));
      break;
    default:
      painter.drawEllipse(QPointF(11, 18), 6, 6);
      painter.drawEllipse(QPointF(18, 14), 7, 7);
      painter.drawEllipse(QPointF(22, 19), 5, 5);
      break;
  }
}

// Item picture n: colour n % 10, shape n / 10, white on the colour.
Drawing ItemPicture(int n) {
  return [n](QPainter& painter, QSize) {
    const QColor colour = kItemColours[n % kItemColours.size()];
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setPen(QPen(colour.darker(200), 1));
    painter.setBrush(Qt::white);
    DrawShape(painter, n / static_cast<int>(kItemColours.size()));
  };
}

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

// The selection screen's tile: a card with a window where the child's 48 × 48 picture goes
// (55, 12) and a bright frame that ends above the name's band (y = 66 to 95), and a dotted
// strip below that band; outside the rounded card is transparent.
constexpr unsigned kKidTile = 1071;
const QSize kKidTileSize(164, 114);
const QRect kKidPictureWindow(55, 12, 48, 48);

void DrawKidTile(QPainter& painter, QSize size) {
  painter.setPen(QPen(QColor(20, 60, 140), 3));
  painter.setBrush(QColor(255, 214, 64));
  painter.drawRoundedRect(QRectF(2, 2, size.width() - 5, size.height() - 5), 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 240, 170));
  painter.drawRoundedRect(QRectF(10, 97, size.width() - 21, 10), 5, 5);
  painter.setBrush(QColor(255, 120, 60));
  for (int i = 0; i < 5; ++i) painter.drawEllipse(QPointF(22 + i * 30, 102), 3, 3);
  painter.setPen(QPen(QColor(20, 60, 140), 3));
  painter.setBrush(Qt::white);
  painter.drawRect(kKidPictureWindow.adjusted(-3, -3, 2, 2));
}

// The guest's picture: a smiling face with a party hat, on the size of a child's picture.
constexpr unsigned kGuestPicture = 1798;

void DrawGuest(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(170, 220, 255));
  painter.setPen(QPen(QColor(120, 60, 20), 2));
  painter.setBrush(QColor(255, 205, 150));
  painter.drawEllipse(QPointF(24, 31), 15, 15);
  painter.setBrush(QColor(230, 40, 120));
  painter.drawPolygon(QPolygonF({QPointF(14, 19), QPointF(34, 19), QPointF(24, 2)}));
  painter.setBrush(QColor(60, 40, 20));
  painter.drawEllipse(QPointF(19, 29), 2, 2);
  painter.drawEllipse(QPointF(29, 29), 2, 2);
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(QRectF(17, 30, 14, 10), 200 * 16, 140 * 16);
}

}  // namespace

std::vector<ArtItem> deskArt() {
  std::vector<ArtItem> art{
      pictureResource("Joyvale", 1000, QSize(1, 1), PictureFile::Pcx, [](QPainter&, QSize) {}),
      pictureResource("Joyvale", 135, QSize(8, 8), PictureFile::Bitmap, drawCheckerboard),
      pictureResource("Joyvale", 199, QSize(96, 20), PictureFile::Bitmap, drawBricks),
      pictureResource("Joyvale", kKidTile, kKidTileSize, PictureFile::Pcx, DrawKidTile),
      pictureResource("Joyvale", kGuestPicture, kKidPictureWindow.size(), PictureFile::Pcx,
                      DrawGuest),
  };
  art.push_back(waveResource("Joyvale", 1000, greetingTune));
  // The pictures the adults choose for desk items.
  for (int n = 0; n < kItemPictures; ++n) {
    art.push_back(pictureResource("Joyvale", kFirstItemPicture + n, kItemSize, PictureFile::Pcx,
                                  ItemPicture(n)));
  }
  return art;
}

}  // namespace artgen
