#include "ArtPieces.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace artgen {

void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, word);
  path.translate(centre - path.boundingRect().center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(shadow);
  painter.drawPath(path.translated(1, 2));
  painter.setBrush(fill);
  painter.drawPath(path);
}

void drawSmile(QPainter& painter, QPointF centre, qreal radius, const QColor& face) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(face);
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  const qreal eye = qMax(2.0, radius / 7);
  painter.drawEllipse(centre + QPointF(-radius / 3, -radius / 4), eye, eye * 1.4);
  painter.drawEllipse(centre + QPointF(radius / 3, -radius / 4), eye, eye * 1.4);
  painter.setPen(QPen(kInk, qMax(2.0, radius / 10)));
  painter.setBrush(Qt::NoBrush);
  const QRectF mouth(centre.x() - radius / 2, centre.y() - radius / 4, radius, radius * 0.9);
  painter.drawArc(mouth, 200 * 16, 140 * 16);
}

void drawSun(QPainter& painter, QPointF centre, qreal radius) {
  const qreal k = radius / 42;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSunRay);
  for (int i = 0; i < 12; ++i) {
    const qreal a = qDegreesToRadians(i * 30.0);
    const QPointF tip = centre + QPointF(std::cos(a), std::sin(a)) * 62 * k;
    const QPointF left = centre + QPointF(std::cos(a - 0.16), std::sin(a - 0.16)) * 44 * k;
    const QPointF right = centre + QPointF(std::cos(a + 0.16), std::sin(a + 0.16)) * 44 * k;
    painter.drawPolygon(QPolygonF({left, tip, right}));
  }
  drawSmile(painter, centre, radius, kSun);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 170, 170));
  painter.drawEllipse(centre + QPointF(-26 * k, 10 * k), 6 * k, 4 * k);
  painter.drawEllipse(centre + QPointF(26 * k, 10 * k), 6 * k, 4 * k);
}

QPolygonF star(QPointF centre, qreal outer, qreal inner) {
  QPolygonF points;
  for (int p = 0; p < 10; ++p) {
    const qreal a = qDegreesToRadians(-90 + p * 36.0);
    points << centre + QPointF(std::cos(a), std::sin(a)) * (p % 2 ? inner : outer);
  }
  return points;
}

namespace {

// A key lying on its side: a ring, a shaft and two teeth.
void drawKey(QPainter& painter, QPointF m) {
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(m + QPointF(-4, 0), 4, 4);
  painter.drawLine(m, m + QPointF(9, 0));
  painter.drawLine(m + QPointF(6, 0), m + QPointF(6, 4));
  painter.drawLine(m + QPointF(9, 0), m + QPointF(9, 4));
}

}  // namespace

Drawing button(const QString& word, QColor body, Mark mark, bool pressed, int pixels) {
  return [=](QPainter& painter, QSize size) {
    const int sink = pressed ? 2 : 0;
    const QColor fill = pressed ? body.darker(125) : body;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawRoundedRect(QRect(0, 2, size.width(), size.height() - 2), 14, 14);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(2, 2 + sink, size.width() - 4, size.height() - 6), 12, 12);
    painter.setBrush(fill.lighter(130));
    painter.drawRoundedRect(QRect(8, 5 + sink, size.width() - 16, 6), 3, 3);

    const qreal pen = mark == Mark::Key ? 3 : 4;
    painter.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF m(17, size.height() / 2.0 + sink);
    switch (mark) {
      case Mark::Check:
        painter.drawPolyline(
            QPolygonF({m + QPointF(-6, 0), m + QPointF(-2, 5), m + QPointF(7, -6)}));
        break;
      case Mark::Cross:
        painter.drawLine(m + QPointF(-5, -5), m + QPointF(5, 5));
        painter.drawLine(m + QPointF(-5, 5), m + QPointF(5, -5));
        break;
      case Mark::Key:
        drawKey(painter, m + QPointF(-3, -1));
        break;
    }
    drawWord(painter, word, QPointF(size.width() / 2.0 + 10, size.height() / 2.0 + sink), pixels,
             Qt::white, kInk);
  };
}

}  // namespace artgen
