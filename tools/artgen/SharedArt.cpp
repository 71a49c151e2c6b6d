#include "SharedArt.h"

#include <QPainterPath>
#include <QtMath>

#include "ArtPieces.h"
#include "AviWriter.h"
#include "PictureArt.h"

namespace artgen {
namespace {

constexpr QSize kBox(440, 180);
constexpr QSize kButton(80, 36);

void drawBox(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kInk);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSky);
  painter.drawRoundedRect(QRect(4, 4, size.width() - 8, size.height() - 8), 16, 16);

  drawSun(painter, QPointF(76, 86), 42);

  // The text box, left plain, in a frame just outside it.
  painter.setBrush(Qt::white);
  painter.setPen(QPen(kInk, 2));
  painter.drawRoundedRect(QRect(QPoint(147, 25), QPoint(418, 116)), 10, 10);
  painter.fillRect(QRect(QPoint(150, 28), QPoint(415, 113)), Qt::white);

  // Little stars in the corners.
  painter.setPen(Qt::NoPen);
  const QColor stars[] = {QColor(255, 102, 153), QColor(102, 204, 102), QColor(255, 153, 51)};
  const QPointF places[] = {QPointF(430 - 12, 140), QPointF(132, 152), QPointF(24, 20)};
  for (int i = 0; i < 3; ++i) {
    painter.setBrush(stars[i]);
    painter.drawPolygon(star(places[i], 9, 4));
  }
}

// One frame of the progress animation: eight balls round a smiling face, turned by `step`
// twelfths of a turn; the background is the progress window's.
void drawProgressFrame(QPainter& painter, QSize size, int step) {
  painter.fillRect(QRect(QPoint(0, 0), size), kCream);
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  const QColor balls[] = {QColor(255, 80, 80),   QColor(255, 153, 51), QColor(255, 210, 63),
                          QColor(102, 204, 102), QColor(51, 170, 255), QColor(102, 102, 255),
                          QColor(204, 102, 255), QColor(255, 102, 178)};
  painter.setPen(QPen(kInk, 1));
  for (int i = 0; i < 8; ++i) {
    const qreal a = qDegreesToRadians(i * 45.0 + step * 30.0);
    const qreal radius = i == 0 ? 8 : 6;
    painter.setBrush(balls[i]);
    painter.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 27, radius, radius);
  }
  drawSmile(painter, centre, 15, kSun);
}

ArtItem progressAnimation() {
  return {"jvwsshared/AVI/205", [](const std::string& path) {
            std::vector<QImage> frames;
            for (int step = 0; step < 12; ++step) {
              frames.push_back(reduceToDeskPalette(drawPicture(
                  QSize(72, 72), [step](QPainter& p, QSize s) { drawProgressFrame(p, s, step); })));
            }
            writeBytes(path, encodeRle8Avi(frames, 100000));
          }};
}

// A small picture: a coloured square with a face.
Drawing tile(QColor color) {
  return [color](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    drawSmile(painter, QPointF(size.width() / 2.0, size.height() / 2.0), size.width() / 3.0, kSun);
  };
}

}  // namespace

std::vector<ArtItem> sharedArt() {
  const std::string module = "jvwsshared";
  const QColor blue(51, 136, 255), green(60, 179, 113), red(235, 87, 87);
  return {
      pictureResource(module, 1055, kBox, PictureFile::Pcx, drawBox),
      pictureResource(module, 1056, kButton, PictureFile::Pcx,
                      button(QStringLiteral("OK"), blue, Mark::Check, false)),
      pictureResource(module, 1057, kButton, PictureFile::Pcx,
                      button(QStringLiteral("OK"), blue, Mark::Check, true)),
      pictureResource(module, 1088, kButton, PictureFile::Pcx,
                      button(QStringLiteral("Oui"), green, Mark::Check, false)),
      pictureResource(module, 1089, kButton, PictureFile::Pcx,
                      button(QStringLiteral("Oui"), green, Mark::Check, true)),
      pictureResource(module, 1098, kButton, PictureFile::Pcx,
                      button(QStringLiteral("Non"), red, Mark::Cross, false)),
      pictureResource(module, 1099, kButton, PictureFile::Pcx,
                      button(QStringLiteral("Non"), red, Mark::Cross, true)),
      progressAnimation(),
  };
}

std::vector<ArtItem> sharedTestArt() {
  return {
      pictureResource("Joyvale", 1810, QSize(32, 32), PictureFile::Pcx, tile(QColor(51, 170, 255))),
  };
}

std::vector<ArtItem> iconEditorTestArt() {
  return {
      pictureResource("JVIcnEdt", 1700, QSize(32, 32), PictureFile::Pcx,
                      tile(QColor(204, 102, 255))),
  };
}

}  // namespace artgen
