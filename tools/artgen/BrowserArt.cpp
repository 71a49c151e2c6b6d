/*
 * Draws the pictures of a browser window and lists each one under its resource id. The icon
 * functions share one signature, so button() can combine any of them with a word and a state;
 * those that need a further argument have it bound beforehand. Still pictures go through bitmap(),
 * while the busy animation is painted frame by frame and coded as an AVI clip when its item is
 * written.
 */
#include "BrowserArt.h"

#include <QPainterPath>
#include <QtMath>

#include "AviWriter.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const std::string kModule = "jbrowser";
// kInk, kSky and kSun have the same values as their namesakes in ArtPieces.h, so changing them in
// one place alone makes the pictures differ.
const QColor kInk(31, 60, 136);
const QColor kSky(153, 204, 255);
const QColor kCloud(255, 255, 255);
const QColor kHill(102, 204, 102);
const QColor kScreen(0, 0, 51);
const QColor kSun(255, 210, 63);
const QColor kDisabled(170, 170, 170);

constexpr QSize kButton(64, 52);

enum class Look { Normal, Pressed, Disabled };

using Icon = std::function<void(QPainter& painter, QPointF centre, const QColor& ink)>;

// A rounded button of colour: the icon above, the word below; pressed it is darker and sunk by
// two pixels, disabled it is grey.
Drawing button(const QString& word, QColor body, Look look, Icon icon) {
  return [=](QPainter& painter, QSize size) {
    const int sink = look == Look::Pressed ? 2 : 0;
    const QColor fill = look == Look::Disabled  ? kDisabled
                        : look == Look::Pressed ? body.darker(125)
                                                : body;
    const QColor mark = look == Look::Disabled ? QColor(230, 230, 230) : Qt::white;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size), 12, 12);
    painter.setBrush(fill);
    // In a 52-pixel button the body covers rows 2 to 47, or 4 to 49 when pressed. The ink pill
    // beneath doesn't move, so its lower rim shrinks from 4 pixels to 2.
    painter.drawRoundedRect(QRect(2, 2 + sink, size.width() - 4, size.height() - 6), 10, 10);
    painter.setBrush(fill.lighter(125));
    painter.drawRoundedRect(QRect(8, 5 + sink, size.width() - 16, 5), 2, 2);
    // Icon and word share the mark colour and sink together. At a height of 52 their centres lie
    // at 20 and 40.
    icon(painter, QPointF(size.width() / 2.0, 20 + sink), mark);
    drawWord(painter, word, QPointF(size.width() / 2.0, size.height() - 12 + sink), 10, mark,
             look == Look::Disabled ? QColor(120, 120, 120) : kInk);
  };
}

// A direction of 1 points left and -1 points right: it multiplies the x offsets alone, so the two
// are mirror images.
void arrow(QPainter& painter, QPointF c, const QColor& ink, int direction) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  const qreal d = direction;
  painter.drawPolygon(
      QPolygonF({c + QPointF(-11 * d, 0), c + QPointF(-1 * d, -10), c + QPointF(-1 * d, -4),
                 c + QPointF(11 * d, -4), c + QPointF(11 * d, 4), c + QPointF(-1 * d, 4),
                 c + QPointF(-1 * d, 10)}));
}

void stopSign(QPainter& painter, QPointF c, const QColor& ink) {
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees puts corners on both sides of each axis, so the octagon has flat
    // sides at the top, bottom, left and right.
    const qreal a = qDegreesToRadians(22.5 + 45.0 * i);
    octagon << c + QPointF(std::cos(a), std::sin(a)) * 12;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPolygon(octagon);
  painter.setBrush(QColor(204, 51, 51));
  painter.drawRect(QRectF(c.x() - 7, c.y() - 2, 14, 4));
}

void refresh(QPainter& painter, QPointF c, const QColor& ink) {
  painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  // The arc starts at the top and runs counter-clockwise through the left and the bottom to the
  // right, leaving the upper right quarter open. The arrowhead sits on its top end and points into
  // that gap.
  painter.drawArc(QRectF(c.x() - 9, c.y() - 9, 18, 18), 90 * 16, 270 * 16);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPolygon(QPolygonF({c + QPointF(-1, -15), c + QPointF(8, -9), c + QPointF(-1, -3)}));
}

void door(QPainter& painter, QPointF c, const QColor& ink) {
  painter.setPen(QPen(ink, 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(c.x() - 12, c.y() - 11, 13, 22));
  // The arrow spans -6 to 16 from the centre and the frame -12 to 1, so it starts inside the door
  // and leads out to the right.
  arrow(painter, c + QPointF(5, 0), ink, -1);
}

void printer(QPainter& painter, QPointF c, const QColor& ink) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawRect(QRectF(c.x() - 7, c.y() - 12, 14, 8));
  painter.drawRoundedRect(QRectF(c.x() - 13, c.y() - 5, 26, 11), 3, 3);
  painter.drawRect(QRectF(c.x() - 7, c.y() + 3, 14, 9));
  painter.setBrush(kInk);
  painter.drawRect(QRectF(c.x() - 5, c.y() + 6, 10, 2));
}

void house(QPainter& painter, QPointF c, const QColor& ink) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPolygon(
      QPolygonF({c + QPointF(0, -13), c + QPointF(14, 0), c + QPointF(9, 0), c + QPointF(9, 11),
                 c + QPointF(-9, 11), c + QPointF(-9, 0), c + QPointF(-14, 0)}));
  painter.setBrush(kInk);
  painter.drawRect(QRectF(c.x() - 3, c.y() + 3, 6, 8));
}

void starPlus(QPainter& painter, QPointF c, const QColor& ink) {
  QPolygonF star;
  for (int p = 0; p < 10; ++p) {
    // The first point is straight up, as y grows downwards. Even points lie at 13 and odd ones at
    // 6, which makes five tips.
    const qreal a = qDegreesToRadians(-90 + p * 36.0);
    star << c + QPointF(std::cos(a), std::sin(a)) * (p % 2 ? 6 : 13);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPolygon(star);
  painter.setBrush(kInk);
  painter.drawRect(QRectF(c.x() - 4, c.y() - 1, 8, 2));
  painter.drawRect(QRectF(c.x() - 1, c.y() - 4, 2, 8));
}

void cloud(QPainter& painter, QPointF at, qreal size) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCloud);
  painter.drawEllipse(at, size, size * 0.6);
  painter.drawEllipse(at + QPointF(size * 0.8, size * 0.1), size * 0.8, size * 0.5);
  painter.drawEllipse(at + QPointF(-size * 0.8, size * 0.15), size * 0.7, size * 0.45);
}

void toolBarBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kSky);
  // The integer division numbers the clouds, and every third one returns to the same height: x of
  // 40, 210, 380 and 550 gives y of 14, 19, 24 and 14.
  for (int x = 40; x < size.width(); x += 170)
    cloud(painter, QPointF(x, 14 + (x / 170) % 3 * 5), 12);
  QPainterPath hill;
  hill.moveTo(0, size.height());
  // The hilltop stays between 3 and 7 pixels above the bottom edge. A width that is no multiple of
  // 8 ends in a slope down to the corner.
  for (int x = 0; x <= size.width(); x += 8)
    hill.lineTo(x, size.height() - 5 - 2 * std::sin(x / 40.0));
  hill.lineTo(size.width(), size.height());
  // The hill has no outline because cloud() has turned the pen off. A picture 40 pixels wide or
  // less gets no cloud, and so would be drawn with the painter's earlier pen.
  painter.setBrush(kHill);
  painter.drawPath(hill);
}

void pattern(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kSky);
  // The two dots are 4 pixels apart both ways, so copies laid side by side show evenly staggered
  // dots.
  painter.fillRect(QRect(2, 2, 1, 1), kCloud);
  painter.fillRect(QRect(6, 6, 1, 1), kCloud);
}

void statusBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kSky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  // The field has a fixed width, whatever the size of the picture: at 320 pixels, 46 of plain sky
  // remain on its right.
  painter.drawRoundedRect(QRect(2, 2, 272, size.height() - 4), 6, 6);
  painter.setBrush(QColor(230, 240, 255));
  painter.drawRoundedRect(QRect(3, 3, 270, size.height() - 6), 5, 5);
}

// A cap of the meter, rounded on its outer side; its top row stays transparent, as the
// transparent colour is the top-left pixel's.
void meterEnd(QPainter& painter, QSize size, bool left) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  // The rectangle is twice as wide as the picture and the clip cuts off the inner half with its
  // rounded corners. At a width of 6 the left cap spans 0 to 12 and the right one -6 to 6.
  const QRect r(left ? 0 : -size.width(), 1, 2 * size.width(), size.height() - 2);
  painter.setClipRect(QRect(QPoint(0, 0), size));
  painter.drawRoundedRect(r, 5, 5);
}

void meterSegment(QPainter& painter, QSize size) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 179, 113));
  painter.drawRoundedRect(QRect(1, 1, size.width() - 2, size.height() - 2), 2, 2);
  painter.setBrush(QColor(153, 230, 153));
  painter.drawRect(QRect(2, 2, size.width() - 4, 3));
}

void clockFace(QPainter& painter, QSize size) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawRoundedRect(QRect(QPoint(0, 0), size), 12, 12);
  painter.setBrush(kScreen);
  // The panel stays empty: no time is drawn in it. It ends at row 37, above the word centred at
  // 44.
  painter.drawRoundedRect(QRect(5, 5, size.width() - 10, 32), 6, 6);
  drawWord(painter, QStringLiteral("Temps"), QPointF(size.width() / 2.0, 44), 10, Qt::white,
           kScreen);
}

void sunPicture(QPainter& painter, QSize size) {
  const QPointF c(size.width() / 2.0, size.height() / 2.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 153, 51));
  for (int i = 0; i < 12; ++i) {
    const qreal a = qDegreesToRadians(i * 30.0);
    // The tips reach 28 from the centre, which just fits a height of 58 with one pixel to spare.
    const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * 28;
    const QPointF left = c + QPointF(std::cos(a - 0.2), std::sin(a - 0.2)) * 19;
    const QPointF right = c + QPointF(std::cos(a + 0.2), std::sin(a + 0.2)) * 19;
    painter.drawPolygon(QPolygonF({left, tip, right}));
  }
  drawSmile(painter, c, 18, kSun, kInk);
}

// One frame of the busy animation: the globe turned by `step` twelfths and the plane round it.
void globeFrame(QPainter& painter, QSize size, int step) {
  painter.fillRect(QRect(QPoint(0, 0), size), kSky);
  painter.fillRect(QRect(0, size.height() - 5, size.width(), 5), kHill);
  const QPointF c(size.width() / 2.0, size.height() / 2.0 - 2);
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(QColor(51, 136, 255));
  painter.drawEllipse(c, 19, 19);
  QPainterPath globe;
  globe.addEllipse(c, 18, 18);
  // Without the clip the lands would spill over the globe's edge into the sky.
  painter.setClipPath(globe);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kHill);
  for (int land = -1; land <= 1; ++land) {
    // Lands lie 40 pixels apart on a cycle of 80, and each step moves them 40 / 12. Twelve steps
    // make one whole spacing, so the last frame leads smoothly into the first. Adding 80 keeps the
    // first argument of fmod from going negative, which would give a negative remainder. The jump
    // from one end of the cycle to the other happens outside the globe.
    const qreal x = c.x() - 40 + std::fmod(step * 40.0 / 12 + land * 40.0 + 80, 80.0);
    painter.drawEllipse(QPointF(x, c.y() - 6), 9, 7);
    painter.drawEllipse(QPointF(x + 12, c.y() + 9), 7, 6);
  }
  // The plane flies up to 25 pixels out, beyond the globe of 18, so the clip must go first.
  painter.setClipping(false);
  // Thirty degrees a step closes the orbit in twelve frames, together with the lands. Halving the
  // sine flattens it to 25 by 12.5; the plane itself is never turned.
  const qreal a = qDegreesToRadians(step * 30.0);
  const QPointF plane = c + QPointF(std::cos(a), std::sin(a) * 0.5) * 25;
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(Qt::white);
  painter.drawPolygon(QPolygonF({plane + QPointF(-5, -4), plane + QPointF(6, 0),
                                 plane + QPointF(-5, 4), plane + QPointF(-2, 0)}));
}

ArtItem busyAnimation() {
  return {kModule + "/AVI/147", [](const std::string& path) {
            std::vector<QImage> frames;
            for (int step = 0; step < 12; ++step) {
              // The encoder takes only 8-bit indexed frames and stores the first one's colour
              // table for the whole clip, so every frame has to be reduced to the same palette.
              frames.push_back(reduceToDeskPalette(drawPicture(
                  QSize(68, 68), [step](QPainter& p, QSize s) { globeFrame(p, s, step); })));
            }
            // At 100000 microseconds a frame, the twelve frames last 1.2 seconds.
            writeBytes(path, encodeRle8Avi(frames, 100000));
          }};
}

ArtItem bitmap(unsigned id, QSize size, Drawing draw) {
  return pictureResource(kModule, id, size, PictureFile::Bitmap, std::move(draw));
}

// The three pictures of a button: normal, pressed and (when given) disabled.
void addButton(std::vector<ArtItem>& items, const QString& word, QColor body, Icon icon,
               unsigned normal, unsigned pressed, unsigned disabled = 0) {
  items.push_back(bitmap(normal, kButton, button(word, body, Look::Normal, icon)));
  items.push_back(bitmap(pressed, kButton, button(word, body, Look::Pressed, icon)));
  // An id of 0 means that the button has no disabled picture.
  if (disabled)
    items.push_back(bitmap(disabled, kButton, button(word, body, Look::Disabled, icon)));
}

}  // namespace

std::vector<ArtItem> browserArt() {
  using namespace std::placeholders;
  const QColor green(60, 179, 113), red(235, 87, 87), blue(51, 136, 255), orange(255, 153, 51),
      purple(136, 85, 221), teal(0, 170, 170), yellow(230, 180, 0);
  std::vector<ArtItem> items;
  // Ids are passed as normal, pressed, disabled, and their numbers follow no fixed order: 131 and
  // 130 here, but 151 and 152 for the house.
  addButton(items, QStringLiteral("Ajouter"), yellow, starPlus, 131, 130);
  // Binding the direction leaves the three arguments an Icon takes.
  addButton(items, QStringLiteral("Retour"), green, std::bind(arrow, _1, _2, _3, 1), 133, 132, 145);
  addButton(items, QStringLiteral("Quitter"), orange, door, 135, 134);
  addButton(items, QStringLiteral("Avancer"), green, std::bind(arrow, _1, _2, _3, -1), 144, 136,
            137);
  addButton(items, QStringLiteral("Imprimer"), purple, printer, 139, 138, 165);
  addButton(items, QStringLiteral("Recharger"), blue, refresh, 141, 140);
  addButton(items, QStringLiteral("Arrêter"), red, stopSign, 143, 142);
  addButton(items, QStringLiteral("Accueil"), teal, house, 151, 152);
  items.push_back(bitmap(148, QSize(96, 52), clockFace));
  items.push_back(bitmap(150, QSize(1024, 68), toolBarBackground));
  items.push_back(bitmap(154, QSize(8, 8), pattern));
  items.push_back(bitmap(156, QSize(320, 24), statusBackground));
  // Caps and segment are all 14 pixels high and leave the top and bottom rows clear, so they line
  // up in the meter.
  items.push_back(bitmap(159, QSize(6, 14), std::bind(meterEnd, _1, _2, true)));
  items.push_back(bitmap(160, QSize(8, 14), meterSegment));
  items.push_back(bitmap(161, QSize(6, 14), std::bind(meterEnd, _1, _2, false)));
  items.push_back(bitmap(164, QSize(96, 58), sunPicture));
  items.push_back(busyAnimation());
  return items;
}

}  // namespace artgen
