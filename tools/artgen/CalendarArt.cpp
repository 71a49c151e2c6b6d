/*
 * Paints the calendar window's artwork with QPainter and returns it as a list of picture resources
 * of one module. Each picture is a function that takes a painter and a size; calendarArt pairs it
 * with a resource number, a size and a file format, and helpers such as signButton wrap a small
 * sign in a shared face. The stickers have one signature, so drawStickerSheet can pick them from a
 * table and give each its cell and colours. Many coordinates are design pixels that fit the sizes
 * in calendarArt's list, so a changed size means checking the coordinates too.
 */
#include "CalendarArt.h"

#include <QPainterPath>
#include <array>
#include <cmath>

#include "ArtPieces.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const std::string kModule = "JVClndr";
const QSize kBackground(535, 400);
// Colours of the desk palette, near the window's own colours behind the note box and in empty
// day cells.
const QColor kPanel(153, 204, 255);
const QColor kEmptyCell(102, 153, 204);
const QColor kBoard(51, 102, 153);
const QColor kBar(51, 102, 204);
// Where the window's parts lie on the background, in design pixels.
const QRect kBoardRect(QPoint(205, 7), QPoint(530, 327));
const QRect kPanelRect(QPoint(8, 2), QPoint(203, 147));
const QRect kStickerBoxRect(QPoint(11, 150), QPoint(199, 327));
// A QRect built from two corners includes both, so this is 193 - 14 + 1 = 180 by 294 - 151 + 1 =
// 144: exactly one page of the sheet, five stickers across and four down.
const QRect kStickerArea(QPoint(14, 151), QPoint(193, 294));
constexpr int kBarTop = 330;
// The sixth row's pictures lie at (205, 325); their cells at (8, 2) and (53, 2) in them.
const QPoint kExtensionCorner(205, 325);
// A cell is 42 wide and the next starts 45 further on, so two cells need 45 pixels more than one:
// 58 + 45 = 103.
const QSize kOneCell(58, 63);
const QSize kTwoCells(103, 63);
const QSize kCell(42, 54);
// The sticker sheet: four pages of 5 × 4 stickers of 36 × 36.
constexpr int kSticker = 36;

// A small star shape to scatter on the board.
void drawStar(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
  // Pen and brush stay changed on return, so a caller must set its own before it draws on.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(starPolygon(centre, radius, radius * 0.45, 5));
}

// Painted from back to front: each later shape covers what lies under it, so the note box has to
// follow the cream day panel.
void drawBackground(QPainter& p, QSize size) {
  p.fillRect(QRect(QPoint(0, 0), size), kPanel);
  // The month's board behind the day names and the grid.
  p.setPen(QPen(kInk, 3));
  p.setBrush(kBoard);
  p.drawRoundedRect(kBoardRect, 10, 10);
  // The day panel and the sticker box.
  p.setPen(QPen(kInk, 2));
  p.setBrush(kCream);
  p.drawRoundedRect(kPanelRect, 10, 10);
  p.setBrush(kPanel);
  p.drawRect(QRect(QPoint(79, 61), QPoint(200, 146)));
  p.setBrush(kCream);
  p.drawRoundedRect(kStickerBoxRect, 10, 10);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(255, 255, 240));
  p.drawRect(kStickerArea);
  // The bar of buttons.
  p.setPen(Qt::NoPen);
  p.setBrush(kBar);
  // The bar takes the height left below its top, 400 - 330 = 70 rows, and the ink line then covers
  // its first three.
  p.drawRect(QRect(0, kBarTop, size.width(), size.height() - kBarTop));
  p.setBrush(kInk);
  p.drawRect(QRect(0, kBarTop, size.width(), 3));
  // The stars stay within 4 pixels of y = 395. The sixth row's pictures end at 325 + 63 - 1 = 387,
  // so they never cut through a star.
  for (int i = 0; i < 4; ++i) drawStar(p, QPointF(222 + 16 * i, 395), 4, kSun);
}

// The sixth row's picture: a tab of the board below the grid with `cells` empty cells.
Drawing extension(int cells) {
  return [cells](QPainter& p, QSize size) {
    p.fillRect(QRect(QPoint(0, 0), size), kBar);
    p.setPen(QPen(kInk, 3));
    p.setBrush(kBoard);
    // The tab starts ten rows above the picture, which cuts off its rounded top corners. Its sides
    // therefore run straight up to the edge and seem to grow out of the board; only the bottom
    // corners look round.
    p.drawRoundedRect(QRect(QPoint(1, -10), QPoint(size.width() - 2, size.height() - 3)), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kEmptyCell);
    // Cells start at x = 8 and 53. Two of them end at 53 + 42 = 95 of 103 pixels, a single one at
    // 50 of 58, so the right margin is 8 either way.
    for (int i = 0; i < cells; ++i) p.drawRect(QRect(QPoint(8 + 45 * i, 2), kCell));
  };
}

// The background where the sixth row's picture goes, to blank it again.
void drawBlankExtension(QPainter& p, QSize size) {
  // The whole background is drawn again and the piece cut out of it, so the blank still matches
  // after a change to drawBackground. At two cells' size it also covers a one-cell picture at the
  // same corner.
  const QImage whole = drawPicture(kBackground, drawBackground);
  p.drawImage(QPoint(0, 0), whole.copy(QRect(kExtensionCorner, size)));
}

// A button of the bar: a rounded face with a sign; pressed, darker and one pixel lower.
Drawing signButton(const std::function<void(QPainter&, QRectF)>& sign, bool pressed) {
  // The sign is copied into the drawing, which runs after this function has returned.
  return [sign, pressed](QPainter& p, QSize size) {
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    p.setPen(QPen(kInk, 2));
    p.setBrush(faceColour(pressed ? ButtonFace::Pressed : ButtonFace::Up));
    // The face is three pixels smaller than the picture, to leave room for its outline and the
    // shift. On a 58 × 44 button it is 55 × 41 from (1, 1); pressed, it ends at (57, 43) and the
    // two-pixel outline just reaches the edge.
    p.drawRoundedRect(QRectF(QPointF(1, 1) + shift, size - QSize(3, 3)), 8, 8);
    // The sign learns of the shift only through its box, so a sign must place everything relative
    // to that box or it will stand still when the button is pressed.
    sign(p, QRectF(QPointF(5, 4) + shift, size - QSize(11, 10)));
  };
}

// Drawn back to front: the upper sheet, the body over its lower end, then the lower sheet over the
// body.
void printerSign(QPainter& p, QRectF box) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawRect(
      QRectF(box.left() + box.width() * 0.28, box.top(), box.width() * 0.44, box.height() * 0.45));
  p.setBrush(QColor(90, 90, 110));
  p.drawRoundedRect(
      QRectF(box.left() + 2, box.top() + box.height() * 0.35, box.width() - 4, box.height() * 0.4),
      3, 3);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(box.left() + box.width() * 0.28, box.top() + box.height() * 0.65,
                    box.width() * 0.44, box.height() * 0.35));
}

void eraserSign(QPainter& p, QRectF box) {
  const QPointF c = box.center();
  // The tilt is about the box's centre, so the origin moves there first and both halves are given
  // around (0, 0). Save and restore keep the tilt from the caller's later drawing.
  p.save();
  p.translate(c);
  p.rotate(-30);
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(240, 120, 160));
  p.drawRoundedRect(
      QRectF(-box.width() * 0.35, -box.height() * 0.22, box.width() * 0.45, box.height() * 0.44), 3,
      3);
  // The halves meet at 0.1 of the width: the first starts at -0.35 and is 0.45 wide.
  p.setBrush(QColor(80, 140, 230));
  p.drawRoundedRect(
      QRectF(box.width() * 0.1, -box.height() * 0.22, box.width() * 0.25, box.height() * 0.44), 3,
      3);
  p.restore();
}

void todaySign(QPainter& p, QRectF box) {
  // The page is sized from the box's height, which leaves the rest of the width to the word. On
  // the 96 × 44 button the page runs from x = 3 to 26 and the box ends at 90, so the word is
  // centred at (26 + 90) / 2 + 1 = 59.
  const QRectF page(box.left() - 2, box.top() + 4, box.height() - 11, box.height() - 8);
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawRect(page);
  p.setBrush(QColor(214, 64, 64));
  p.drawRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.3));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(page.center().x(), page.top() + page.height() * 0.65), 3.5, 3.5);
  drawWord(p, QString::fromUtf8("Aujourd'hui"),
           QPointF((page.right() + box.right()) / 2 + 1, box.center().y()), 11, kInk, kButtonFace);
}

// The stickers. Each draws itself into a 36 × 36 cell around (18, 18) in its colours.
struct Colours {
  QColor main, second;
};
using Sticker = void (*)(QPainter&, const Colours&);

// Sets only the pen; a sticker still has to choose its brush before it fills a shape.
void penInk(QPainter& p, qreal width = 1.5) {
  p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The sun's rays take the page's colour.
void stickerSun(QPainter& p, const Colours& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c.main);
  drawSunRays(p, QPointF(18, 18), 11, 17, 0.2);
  drawSmile(p, QPointF(18, 18), 10, kSun);
}
void stickerStar(QPainter& p, const Colours& c) {
  penInk(p);
  p.setBrush(c.main);
  p.drawPolygon(starPolygon(QPointF(18, 19), 16, 7, 5));
}
void stickerHeart(QPainter& p, const Colours& c) {
  // One closed outline: up the left side to the notch at (18, 11) and back down the right. The
  // control points mirror each other about x = 18, so move them in pairs to keep the halves alike.
  QPainterPath heart(QPointF(18, 31));
  heart.cubicTo(QPointF(0, 18), QPointF(6, 2), QPointF(18, 11));
  heart.cubicTo(QPointF(30, 2), QPointF(36, 18), QPointF(18, 31));
  penInk(p);
  p.setBrush(c.main);
  p.drawPath(heart);
}
void stickerFlower(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(QColor(60, 160, 90));
  p.drawRect(QRectF(17, 20, 2.5, 14));
  p.setBrush(c.main);
  // Six petals, 60 degrees apart on a circle of radius 7 round (18, 14). The centre is drawn
  // afterwards to hide where they overlap.
  for (int i = 0; i < 6; ++i) {
    const qreal a = i * M_PI / 3;
    p.drawEllipse(QPointF(18 + 7 * std::cos(a), 14 + 7 * std::sin(a)), 5, 5);
  }
  p.setBrush(c.second);
  p.drawEllipse(QPointF(18, 14), 4.5, 4.5);
}
void stickerBalloon(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(18, 26), QPointF(16, 35));
  p.setBrush(c.main);
  p.drawEllipse(QRectF(8, 2, 20, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(c.main.lighter(150));
  p.drawEllipse(QRectF(12, 6, 5, 7));
}
void stickerCake(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.second);
  p.drawRect(QRectF(6, 18, 24, 14));
  p.setBrush(c.main);
  p.drawRect(QRectF(6, 18, 24, 5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(16.5, 8, 3, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(kSunRay);
  p.drawEllipse(QPointF(18, 5), 2.5, 3.5);
}
void stickerGift(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.main);
  p.drawRect(QRectF(6, 13, 24, 19));
  p.setBrush(c.second);
  p.drawRect(QRectF(16, 13, 4, 19));
  p.drawEllipse(QRectF(10, 6, 8, 7));
  p.drawEllipse(QRectF(18, 6, 8, 7));
}
void stickerSmile(QPainter& p, const Colours& c) {
  drawSmile(p, QPointF(18, 18), 14, c.main);
}
void stickerMoon(QPainter& p, const Colours& c) {
  QPainterPath moon;
  moon.addEllipse(QPointF(18, 18), 14, 14);
  QPainterPath bite;
  bite.addEllipse(QPointF(25, 13), 12, 12);
  penInk(p);
  p.setBrush(c.main);
  // The crescent is the full disc less a shifted one. The star's centre (28, 27) lies on the
  // crescent's lower part, so the star must be drawn after it.
  p.drawPath(moon.subtracted(bite));
  drawStar(p, QPointF(28, 27), 4, c.second);
}
void stickerCloud(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.second);
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(11 + 7 * i, 26), QPointF(9 + 7 * i, 33));
  QPainterPath cloud;
  cloud.addEllipse(QPointF(11, 19), 7, 6);
  cloud.addEllipse(QPointF(19, 14), 9, 8);
  cloud.addEllipse(QPointF(26, 19), 7, 6);
  // Under the default odd-even rule the places where two ellipses overlap would become holes. The
  // winding rule fills them, and simplified then merges the three into one outline, so no ink
  // lines cross the cloud.
  cloud.setFillRule(Qt::WindingFill);
  p.setBrush(c.main);
  p.drawPath(cloud.simplified());
}
// A rainbow between two clouds of the page's colour.
void stickerRainbow(QPainter& p, const Colours& c) {
  const std::array<QColor, 5> bands = {QColor(230, 60, 60), QColor(255, 153, 51), kSun,
                                       QColor(60, 170, 90), QColor(70, 110, 220)};
  p.setPen(Qt::NoPen);
  // Half-discs of radius 16, 13.4, 10.8, 8.2 and 5.6 are laid over each other, so each band is
  // what the next one leaves uncovered. Qt counts angles in sixteenths of a degree, hence 180 *
  // 16.
  for (size_t i = 0; i < bands.size(); ++i) {
    const qreal r = 16 - 2.6 * qreal(i);
    p.setBrush(bands[i]);
    p.drawPie(QRectF(18 - r, 26 - r, 2 * r, 2 * r), 0, 180 * 16);
  }
  p.setBrush(Qt::transparent);
  // This mode erases to transparent instead of painting, which opens the arch inside radius 4.
  // SourceOver has to be back before the clouds, or they would erase as well.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.drawPie(QRectF(14, 22, 8, 8), 0, 180 * 16);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  penInk(p, 1);
  p.setBrush(c.main);
  p.drawEllipse(QRectF(0, 22, 12, 8));
  p.drawEllipse(QRectF(24, 22, 12, 8));
}
void stickerTree(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(QColor(130, 80, 40));
  p.drawRect(QRectF(15, 22, 6, 12));
  p.setBrush(c.main);
  p.drawEllipse(QPointF(18, 14), 12, 11);
  p.setBrush(c.second);
  for (const QPointF at : {QPointF(13, 12), QPointF(22, 10), QPointF(20, 18)}) {
    p.drawEllipse(at, 2, 2);
  }
}
void stickerHouse(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.second);
  p.drawRect(QRectF(7, 16, 22, 17));
  p.setBrush(c.main);
  p.drawPolygon(QPolygonF({QPointF(3, 17), QPointF(18, 4), QPointF(33, 17)}));
  p.setBrush(QColor(130, 80, 40));
  p.drawRect(QRectF(15, 23, 6, 10));
  p.setBrush(kSky);
  p.drawRect(QRectF(9, 19, 5, 5));
}
void stickerCar(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.main);
  p.drawRoundedRect(QRectF(3, 16, 30, 10), 3, 3);
  p.drawRoundedRect(QRectF(9, 9, 17, 9), 3, 3);
  p.setBrush(kSky);
  p.drawRect(QRectF(12, 11, 5, 5));
  p.drawRect(QRectF(19, 11, 5, 5));
  p.setBrush(QColor(50, 50, 60));
  p.drawEllipse(QPointF(10, 27), 4, 4);
  p.drawEllipse(QPointF(26, 27), 4, 4);
}
void stickerBall(QPainter& p, const Colours& c) {
  penInk(p);
  p.setBrush(c.main);
  p.drawEllipse(QPointF(18, 18), 14, 14);
  p.setBrush(c.second);
  // The two chords cut off caps from 30 to 150 and from 210 to 330 degrees, which leaves a level
  // band of the main colour from y = 11 to 25.
  p.drawChord(QRectF(4, 4, 28, 28), 30 * 16, 120 * 16);
  p.drawChord(QRectF(4, 4, 28, 28), 210 * 16, 120 * 16);
}
void stickerApple(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.main);
  p.drawEllipse(QRectF(5, 9, 14, 22));
  p.drawEllipse(QRectF(17, 9, 14, 22));
  p.setBrush(QColor(60, 160, 90));
  p.drawEllipse(QRectF(18, 2, 9, 6));
  p.setBrush(QColor(130, 80, 40));
  p.drawRect(QRectF(17, 4, 2, 7));
}
void stickerFish(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.second);
  p.drawPolygon(QPolygonF({QPointF(24, 18), QPointF(34, 9), QPointF(34, 27)}));
  p.setBrush(c.main);
  p.drawEllipse(QRectF(3, 9, 25, 18));
  p.setBrush(kInk);
  p.drawEllipse(QPointF(10, 16), 1.8, 1.8);
}
void stickerCat(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.main);
  // The ears come before the head, which covers their lower corners.
  p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(8, 2), QPointF(16, 9)}));
  p.drawPolygon(QPolygonF({QPointF(30, 14), QPointF(28, 2), QPointF(20, 9)}));
  p.drawEllipse(QPointF(18, 19), 13, 12);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(13, 17), 1.8, 2.5);
  p.drawEllipse(QPointF(23, 17), 1.8, 2.5);
  p.setBrush(c.second);
  p.drawEllipse(QPointF(18, 22), 2, 1.5);
  p.drawLine(QPointF(4, 22), QPointF(12, 23));
  p.drawLine(QPointF(32, 22), QPointF(24, 23));
}
void stickerIceCream(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(QColor(222, 170, 100));
  p.drawPolygon(QPolygonF({QPointF(10, 16), QPointF(26, 16), QPointF(18, 35)}));
  p.setBrush(c.main);
  p.drawEllipse(QPointF(18, 12), 9, 9);
  p.setBrush(c.second);
  p.drawEllipse(QPointF(18, 4), 3, 3);
}
void stickerButterfly(QPainter& p, const Colours& c) {
  penInk(p, 1);
  p.setBrush(c.main);
  p.drawEllipse(QRectF(3, 5, 14, 14));
  p.drawEllipse(QRectF(19, 5, 14, 14));
  p.setBrush(c.second);
  p.drawEllipse(QRectF(6, 18, 11, 11));
  p.drawEllipse(QRectF(19, 18, 11, 11));
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(16.5, 6, 3, 24), 1.5, 1.5);
}

// The motifs of the sheet and the colours each page gives them.
const std::array<Sticker, 20> kMotifs = {
    stickerSun,     stickerStar, stickerHeart, stickerFlower,   stickerBalloon,
    stickerCake,    stickerGift, stickerSmile, stickerMoon,     stickerCloud,
    stickerRainbow, stickerTree, stickerHouse, stickerCar,      stickerBall,
    stickerApple,   stickerFish, stickerCat,   stickerIceCream, stickerButterfly};
// A page's cells alternate between its two pairs. Rows are five long, an odd number, so the pairs
// form a checkerboard and neighbours in a row or column differ.
const std::array<std::array<Colours, 2>, 4> kPageColours = {{
    {{{QColor(255, 210, 63), QColor(214, 64, 64)}, {QColor(240, 90, 120), kSun}}},
    {{{QColor(70, 110, 220), QColor(255, 255, 255)}, {QColor(60, 170, 90), QColor(255, 153, 51)}}},
    {{{QColor(160, 90, 210), kSun}, {QColor(255, 153, 51), QColor(70, 110, 220)}}},
    {{{QColor(90, 200, 220), QColor(214, 64, 64)}, {QColor(214, 64, 64), kSun}}},
}};

// The eraser that takes a day's sticker away: a rubber over a crossed-out sticker.
void stickerEraser(QPainter& p, const Colours&) {
  p.setPen(QPen(QColor(214, 64, 64), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 5), QPointF(31, 31));
  p.drawLine(QPointF(31, 5), QPointF(5, 31));
  eraserSign(p, QRectF(2, 6, 32, 24));
}

void drawStickerSheet(QPainter& p, QSize) {
  for (int page = 0; page < 4; ++page) {
    for (int cell = 0; cell < 20; ++cell) {
      // Saving and restoring round each cell undoes the move, the clip and the pen and brush a
      // motif leaves behind, so motifs can't affect each other.
      p.save();
      p.translate(cell % 5 * kSticker, page * 144 + cell / 5 * kSticker);
      p.setClipRect(QRect(0, 0, kSticker, kSticker));
      // Page 0 opens with the eraser; the other pages turn the motifs by three a page, so
      // each page shows all twenty in its own colours (the cake is sticker 23).
      if (page == 0 && cell == 0) {
        stickerEraser(p, {});
      } else {
        // Page 1, cell 2 gives motif (2 + 3) % 20 = 5, the cake, drawn at (72, 144) in the page's
        // first pair. It is the 23rd cell counted from one. Reordering kMotifs changes which
        // picture a sticker number shows.
        const size_t motif = size_t(cell + 3 * page) % kMotifs.size();
        kMotifs[motif](p, kPageColours[size_t(page)][size_t(cell % 2)]);
      }
      p.restore();
    }
  }
}

void calendarSign(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawRect(QRect(9, 10, 24, 24));
  p.setBrush(QColor(214, 64, 64));
  p.drawRect(QRect(9, 10, 24, 7));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) p.drawRect(QRect(12 + 7 * i, 21 + 6 * j, 4, 3));
  }
}

}  // namespace

std::vector<ArtItem> calendarArt() {
  auto pcx = [](unsigned id, QSize size, Drawing draw) {
    return pictureResource(kModule, id, size, PictureFile::Pcx, std::move(draw));
  };
  const QSize stop(64, 40), sign(58, 44), today(96, 44), arrow(40, 40), stickerArrow(43, 27);
  std::vector<ArtItem> items = {
      pcx(9001, kBackground, drawBackground),
      pcx(9000, QSize(5 * kSticker, 4 * 4 * kSticker), drawStickerSheet),
      pcx(9002, kOneCell, extension(1)),
      pcx(9003, kTwoCells, extension(2)),
      pcx(9004, kTwoCells, drawBlankExtension),
      pcx(1200, stop, stopButton(false)),
      pcx(1201, stop, stopButton(true)),
      pcx(9050, sign, signButton(printerSign, false)),
      pcx(9051, sign, signButton(printerSign, true)),
      pcx(9070, sign, signButton(eraserSign, false)),
      pcx(9071, sign, signButton(eraserSign, true)),
      pcx(9060, today, signButton(todaySign, false)),
      pcx(9061, today, signButton(todaySign, true)),
      pictureResource(kModule, 132, QSize(42, 42), PictureFile::Bitmap,
                      settingsButton(kCream, calendarSign)),
      pictureResource(kModule, 131, QSize(42, 42), PictureFile::Bitmap,
                      settingsButton(kButtonFace, calendarSign)),
  };
  // Up, pressed and disabled faces of the month arrows and of the sticker pages' arrows.
  struct Arrows {
    unsigned id;
    Pointing pointing;
    QSize size;
  };
  for (const Arrows& a :
       {Arrows{9100, Pointing::Left, arrow}, Arrows{9110, Pointing::Right, arrow},
        Arrows{9080, Pointing::Left, stickerArrow}, Arrows{9090, Pointing::Right, stickerArrow}}) {
    // The order is tied to the numbering: face i becomes resource id + i, so the right month arrow
    // has 9110 up, 9111 pressed and 9112 disabled.
    const ButtonFace faces[] = {ButtonFace::Up, ButtonFace::Pressed, ButtonFace::Disabled};
    for (unsigned i = 0; i < 3; ++i)
      items.push_back(pcx(a.id + i, a.size, arrowButton(a.pointing, faces[i])));
  }
  return items;
}

}  // namespace artgen
