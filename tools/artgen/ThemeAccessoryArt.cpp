#include "ThemeAccessoryArt.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "PictureArt.h"

namespace artgen {
namespace {

constexpr int kPhotoSide = 48;  // the child's picture
const QSize kNameBox(135, 31);  // the name's box at scale 1
constexpr int kNameMargin = 3;  // paper beside the name's box
const QSize kLamp(12, 12);

// The colours of a picture: a press darkens the body and moves the drawing down and right.
struct Look {
  QColor frame, face, paper;
};

Look lookOf(const ThemeStyle& style, bool pressed) {
  if (!pressed) return {style.frame, style.face, style.paper};
  return {style.frame, style.face.darker(125), style.paper.darker(108)};
}

QPen outline(const Look& look) {
  return QPen(look.frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// The desk changer: a little screen showing three desks, with arrows to go from one to the next.
void drawChanger(QPainter& p, QSize size, const Look& look, const ThemeStyle& style) {
  p.setPen(outline(look));
  p.setBrush(look.face);
  p.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 8, 8);
  const QRectF screen(8, 7, size.width() - 17, size.height() - 24);
  p.setBrush(look.paper);
  p.drawRect(screen);
  p.setPen(Qt::NoPen);
  const double w = (screen.width() - 8) / 3;
  for (int i = 0; i < 3; ++i) {
    p.setBrush(style.bright[i]);
    p.drawRect(QRectF(screen.left() + 2 + i * (w + 2), screen.top() + 4, w, screen.height() - 8));
  }
  p.setBrush(look.frame);
  const double y = size.height() - 10;
  const double mid = size.width() / 2.0;
  p.drawPolygon(
      QPolygonF({QPointF(mid - 18, y), QPointF(mid - 8, y - 5), QPointF(mid - 8, y + 5)}));
  p.drawPolygon(
      QPolygonF({QPointF(mid + 18, y), QPointF(mid + 8, y - 5), QPointF(mid + 8, y + 5)}));
}

// The photo frame: a see-through window of the child's picture's size at the photo point, and
// the theme's motif in the corners.
void drawPhotoFrame(QPainter& p, QSize size, const Look& look, const ThemeLayout& layout,
                    const ThemeStyle& style) {
  p.setPen(outline(look));
  p.setBrush(look.face);
  p.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 6, 6);
  const QRectF window(layout.photo, QSizeF(kPhotoSide, kPhotoSide));
  p.setBrush(look.paper);
  p.drawRect(window.adjusted(-2, -2, 1, 1));
  // The window itself is transparent: the child's picture, drawn first, shows through it.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(window, Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const double margin = std::min(layout.photo.x(), layout.photo.y());
  if (margin >= 14) {
    const double r = margin / 2 - 2;
    const QPointF corners[] = {{margin / 2, margin / 2},
                               {size.width() - margin / 2 - 1, margin / 2},
                               {margin / 2, size.height() - margin / 2 - 1},
                               {size.width() - margin / 2 - 1, size.height() - margin / 2 - 1}};
    for (int i = 0; i < 4; ++i) drawMotif(p, style.motif, corners[i], r, style.bright[i]);
  }
}

// The name plate: a board with the name's box at the name point; above a tall box, the motif.
// The paper reaches a little beyond the name's box on both sides, so that a line as wide as
// the box (a long last name, centred) does not touch the frame.
void drawNamePlate(QPainter& p, QSize size, const Look& look, const ThemeLayout& layout,
                   const ThemeStyle& style) {
  p.setPen(outline(look));
  p.setBrush(look.face);
  p.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 10, 10);
  const QRect box(layout.name, kNameBox);
  const QRect paper = box.adjusted(-kNameMargin, 0, kNameMargin, 0);
  p.drawRoundedRect(QRectF(paper.adjusted(-3, -3, 2, 2)), 4, 4);
  p.fillRect(paper, look.paper);
  if (layout.name.y() >= 24) {
    const double r = std::min(layout.name.y() / 2 - 4, 16);
    const int count = 4;
    for (int i = 0; i < count; ++i) {
      const QPointF centre(layout.name.x() + kNameBox.width() * (i + 0.5) / count,
                           layout.name.y() / 2.0);
      drawMotif(p, style.motif, centre, r, style.bright[i]);
    }
  }
}

// The calendar: a page with the date's box on it, a coloured band above a box that leaves room
// above it, a picture beside a box that leaves room on its left.
void drawCalendar(QPainter& p, QSize size, const Look& look, const ThemeLayout& layout,
                  const ThemeStyle& style) {
  const QRect& box = layout.calendarBox;
  p.setPen(outline(look));
  p.setBrush(look.face);
  p.drawRect(QRectF(2, 2, size.width() - 5, size.height() - 5));
  p.drawRect(QRectF(box.adjusted(-3, -3, 2, 2)));
  p.fillRect(box, look.paper);
  p.setPen(Qt::NoPen);
  p.setBrush(style.bright[0]);
  if (box.top() >= 12) p.drawRect(QRectF(4, 4, size.width() - 8, box.top() - 8));
  if (box.left() >= 24) {
    const double r = std::min(box.left() / 2.0 - 5, size.height() / 2.0 - 6);
    drawMotif(p, style.motif, QPointF(box.left() / 2.0, box.center().y()), r, style.bright[1]);
  }
}

// The telephone: a body with the handset across its top, a dial, and the socket that the
// lamp picture covers at the lamp point.
void drawTelephone(QPainter& p, QSize size, const Look& look, const ThemeLayout& layout) {
  p.setPen(outline(look));
  p.setBrush(look.face);
  p.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 10, 10);
  p.setBrush(look.frame);
  p.drawRoundedRect(QRectF(6, 5, size.width() - 13, 12), 6, 6);
  const double r = std::min(size.width(), size.height()) / 5.0;
  const QPointF dial(size.width() / 2.0, size.height() - r - 8);
  p.setBrush(look.paper);
  p.drawEllipse(dial, r, r);
  p.setBrush(look.frame);
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI * i / 4;
    p.drawEllipse(dial + QPointF(0.6 * r * std::cos(a), 0.6 * r * std::sin(a)), 1.5, 1.5);
  }
  p.setBrush(look.frame.lighter(160));
  p.drawEllipse(QRectF(layout.lamp - QPointF(1, 1), QSizeF(kLamp) + QSizeF(2, 2)));
}

// The e-mail box: a letter box on a post, its flag down; with mail waiting a letter sticks
// out of the slot and the flag is up.
void drawMailBox(QPainter& p, QSize size, const Look& look, bool mail, const ThemeStyle& style) {
  p.setPen(outline(look));
  p.setBrush(style.shelfEdge);
  p.drawRect(QRectF(size.width() / 2.0 - 4, 40, 8, size.height() - 42));
  p.setBrush(look.face);
  p.drawRoundedRect(QRectF(4, 10, size.width() - 14, 32), 12, 12);
  p.setBrush(look.frame);
  p.drawRect(QRectF(14, 22, size.width() - 34, 4));
  if (mail) {
    p.setBrush(look.paper);
    p.drawRect(QRectF(18, 8, size.width() - 42, 16));
    p.drawPolyline(QPolygonF(
        {QPointF(18, 8), QPointF(size.width() / 2.0 - 5, 16), QPointF(size.width() - 24, 8)}));
  }
  const double pole = size.width() - 9;
  p.setPen(Qt::NoPen);
  p.setBrush(look.frame);
  p.drawRect(QRectF(pole, mail ? 2 : 18, 3, mail ? 32 : 16));
  p.setBrush(style.bright[mail ? 0 : 2]);
  if (mail) {
    p.drawRect(QRectF(pole - 12, 2, 12, 8));
  } else {
    p.drawRect(QRectF(pole - 14, 30, 14, 5));
  }
}

}  // namespace

QSize accessorySize(int accessory, const ThemeLayout& layout) {
  switch (accessory) {
    case kDeskChanger:
      return {64, 52};
    case kPhoto:
      return {layout.photo.x() + kPhotoSide + 8, layout.photo.y() + kPhotoSide + 8};
    case kNamePlate:
      return {layout.name.x() + kNameBox.width() + 8, layout.name.y() + kNameBox.height() + 8};
    case kCalendar:
      return {layout.calendarBox.right() + 8, layout.calendarBox.bottom() + 8};
    case kEmail:
      return {64, 72};
    case kVoiceMail:
      return {std::max(layout.lamp.x() + kLamp.width() + 10, 64),
              std::max(layout.lamp.y() + kLamp.height() + 10, 60)};
  }
  return {};
}

QSize lampSize() {
  return kLamp;
}

void drawAccessory(QPainter& painter, int accessory, bool pressed, bool mail,
                   const ThemeLayout& layout, const ThemeStyle& style) {
  const QSize size = accessorySize(accessory, layout);
  const Look look = lookOf(style, pressed);
  painter.save();
  if (pressed) painter.translate(1, 1);
  switch (accessory) {
    case kDeskChanger:
      drawChanger(painter, size, look, style);
      break;
    case kPhoto:
      drawPhotoFrame(painter, size, look, layout, style);
      break;
    case kNamePlate:
      drawNamePlate(painter, size, look, layout, style);
      break;
    case kCalendar:
      drawCalendar(painter, size, look, layout, style);
      break;
    case kEmail:
      drawMailBox(painter, size, look, mail, style);
      break;
    case kVoiceMail:
      drawTelephone(painter, size, look, layout);
      break;
  }
  painter.restore();
}

void drawLamp(QPainter& painter, QSize size) {
  painter.setPen(QPen(QColor(120, 0, 0), 1));
  painter.setBrush(QColor(255, 40, 30));
  painter.drawEllipse(QRectF(0, 0, size.width() - 1, size.height() - 1));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 220, 200));
  painter.drawEllipse(QRectF(3, 3, 3, 3));
}

void drawMotif(QPainter& painter, Motif motif, QPointF c, double r, const QColor& colour) {
  painter.save();
  painter.setPen(QPen(colour.darker(160), 1));
  painter.setBrush(colour);
  switch (motif) {
    case Motif::Stars:
      painter.drawPolygon(starPolygon(c, r, r * 0.45, 5));
      break;
    case Motif::Flowers:
      for (int i = 0; i < 5; ++i) {
        const double a = 2 * M_PI * i / 5 - M_PI / 2;
        painter.drawEllipse(c + QPointF(0.55 * r * std::cos(a), 0.55 * r * std::sin(a)), r * 0.45,
                            r * 0.45);
      }
      painter.setBrush(QColor(255, 220, 60));
      painter.drawEllipse(c, r * 0.35, r * 0.35);
      break;
    case Motif::Bubbles: {
      painter.drawEllipse(c - QPointF(r * 0.2, 0), r * 0.8, r * 0.5);
      painter.drawPolygon(QPolygonF(
          {c + QPointF(r * 0.5, 0), c + QPointF(r, -r * 0.45), c + QPointF(r, r * 0.45)}));
      painter.setBrush(Qt::black);
      painter.drawEllipse(c - QPointF(r * 0.6, r * 0.1), 1, 1);
      break;
    }
    case Motif::Balloons:
      painter.drawEllipse(c - QPointF(0, r * 0.2), r * 0.65, r * 0.8);
      painter.drawLine(c + QPointF(0, r * 0.6), c + QPointF(r * 0.15, r));
      break;
  }
  painter.restore();
}

}  // namespace artgen
