/*
 * Paints shapes with QPainter and builds the picture buttons out of them. The draw functions paint
 * at once on the painter they are given and neither save nor restore its pen and brush, so a
 * caller sets both again before its next shape. The button functions paint nothing themselves:
 * each returns a Drawing that holds its settings by value and paints when it is called with a
 * painter and a size.
 */
#include "ArtPieces.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

namespace artgen {

void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  QPainterPath path;
  // The outline is laid out at the origin, then moved so that the middle of its bounding box falls
  // on the centre. A word with a descender therefore has its baseline a little higher than one
  // without.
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
  // Small faces keep visible eyes: a radius of 42 gives 6, while a radius of 10 would give 1.4 and
  // is raised to 2.
  const qreal eye = qMax(2.0, radius / 7);
  painter.drawEllipse(centre + QPointF(-radius / 3, -radius / 4), eye, eye * 1.4);
  painter.drawEllipse(centre + QPointF(radius / 3, -radius / 4), eye, eye * 1.4);
  painter.setPen(QPen(kInk, qMax(2.0, radius / 10)));
  painter.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
  // runs from 200 to 340 degrees, evenly about the bottom at 270, so the mouth curves into a
  // smile.
  const QRectF mouth(centre.x() - radius / 2, centre.y() - radius / 4, radius, radius * 0.9);
  painter.drawArc(mouth, 200 * 16, 140 * 16);
}

void drawSunRays(QPainter& painter, QPointF centre, qreal inner, qreal outer, qreal spread) {
  for (int i = 0; i < 12; ++i) {
    const qreal a = qDegreesToRadians(i * 30.0);
    const QPointF tip = centre + QPointF(std::cos(a), std::sin(a)) * outer;
    const QPointF left = centre + QPointF(std::cos(a - spread), std::sin(a - spread)) * inner;
    const QPointF right = centre + QPointF(std::cos(a + spread), std::sin(a + spread)) * inner;
    painter.drawPolygon(QPolygonF({left, tip, right}));
  }
}

void drawSun(QPainter& painter, QPointF centre, qreal radius) {
  // All measures below belong to a sun of radius 42 and scale with it: a radius of 21 makes k 0.5,
  // with rays from 22 to 31.
  const qreal k = radius / 42;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSunRay);
  drawSunRays(painter, centre, 44 * k, 62 * k, 0.16);
  drawSmile(painter, centre, radius, kSun);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 170, 170));
  painter.drawEllipse(centre + QPointF(-26 * k, 10 * k), 6 * k, 4 * k);
  painter.drawEllipse(centre + QPointF(26 * k, 10 * k), 6 * k, 4 * k);
}

namespace {

// A key lying on its side: a ring, a shaft and two teeth.
void drawKey(QPainter& painter, QPointF m) {
  // The pen is the caller's; only the brush is cleared, so that the ring stays open.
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
    // The ink pill stays in place while the body moves over it. It reaches the bottom edge, and
    // the body ends 4 pixels above that, or 2 when pressed, so the rim below shrinks as the button
    // sinks.
    painter.drawRoundedRect(QRect(0, 2, size.width(), size.height() - 2), 14, 14);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(2, 2 + sink, size.width() - 4, size.height() - 6), 12, 12);
    painter.setBrush(fill.lighter(130));
    painter.drawRoundedRect(QRect(8, 5 + sink, size.width() - 16, 6), 3, 3);

    const qreal pen = mark == Mark::Key ? 3 : 4;
    painter.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The mark keeps a fixed distance from the left edge, and the word is centred 10 pixels right
    // of the middle to leave it room. Both sink with the body.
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

QColor faceColour(ButtonFace face) {
  return face == ButtonFace::Up        ? kButtonFace
         : face == ButtonFace::Pressed ? kPressedFace
                                       : kDisabledFace;
}

Drawing stopButton(bool pressed) {
  // A static needs no capture, so the returned lambda can still use it after this function has
  // ended.
  static const QColor kStopRed(204, 0, 0);
  return [pressed](QPainter& painter, QSize size) {
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(pressed ? kStopRed.darker(130) : kStopRed);
    // The inset leaves room for half the pen and for the shift: at a width of 40 the outline
    // covers 0 to 39, or 1 to 40 when pressed, so it isn't cut off.
    painter.drawRoundedRect(QRect(QPoint(1, 1) + shift, size - QSize(3, 3)), 10, 10);
    drawWord(painter, QStringLiteral("Stop"),
             QPointF(size.width() / 2.0, size.height() / 2.0) + shift, size.height() / 2, Qt::white,
             kStopRed.darker(160));
  };
}

Drawing arrowButton(Pointing pointing, ButtonFace face) {
  return [pointing, face](QPainter& painter, QSize size) {
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(faceColour(face));
    painter.drawRoundedRect(QRect(QPoint(1, 1), size - QSize(3, 3)), 6, 6);
    // The arrow pointing up, then turned.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const bool across = pointing == Pointing::Left || pointing == Pointing::Right;
    // Sideways arrows are also built pointing up, so their length comes from the width. A 40 × 20
    // button pointing right gets a length of 10 and a half width of 6.
    const qreal length = (across ? size.width() : size.height()) * 0.25;
    const qreal half = (across ? size.height() : size.width()) * 0.3;
    QPolygonF arrow({QPointF(0, -length), QPointF(half, length), QPointF(-half, length)});
    const qreal turn = pointing == Pointing::Up      ? 0
                       : pointing == Pointing::Right ? 90
                       : pointing == Pointing::Down  ? 180
                                                     : 270;
    // The last operation named is applied to the points first: the arrow turns about the origin,
    // then moves to the centre. The other order would swing it round the picture's corner. With y
    // growing downwards, 90 degrees turns up into right.
    arrow = QTransform().translate(centre.x(), centre.y()).rotate(turn).map(arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face == ButtonFace::Disabled ? QColor(140, 140, 140) : kInk);
    painter.drawPolygon(arrow);
  };
}

Drawing settingsButton(const QColor& tile, const std::function<void(QPainter&)>& sign) {
  return [tile, sign](QPainter& painter, QSize size) {
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(tile);
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(3, 3)));
    // The sign is painted over the tile and gets no size, so it must place itself in fixed
    // coordinates. It starts with the tile's pen and brush.
    sign(painter);
  };
}

}  // namespace artgen
