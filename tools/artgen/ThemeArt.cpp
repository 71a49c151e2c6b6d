/*
 * Builds the list of picture and sound resources of one desk theme. themeArt looks up the style
 * and reads the layout once, then pairs resource ids with callables that draw or synthesise the
 * content. The desk is painted from back to front: the scene chosen by the motif, the shelves,
 * then the ledges. The thumbnail paints that same desk again, sets the accessories on it and
 * shrinks its top. The scenes take their random positions from a Scatter seeded with the desk
 * number, so both paintings agree star for star.
 */
#include "ThemeArt.h"

#include <QPainterPath>
#include <cmath>

#include "PictureArt.h"
#include "SoundArt.h"
#include "ThemeAccessoryArt.h"
#include "ThemeLayout.h"
#include "ThemeSound.h"
#include "ThemeStyle.h"

namespace artgen {
namespace {

const QSize kDeskSize(640, 480);
const QSize kThumbnailSize(282, 88);
constexpr int kThumbnailOffset = 2;
// A style has six notes for the clicks at offsets 1 to 6; an offset of 7 would wrap round to the
// note of offset 1.
constexpr int kSounds = 7;

// The desk's shelves (top, middle, bottom, minimised programs), right and bottom excluded.
const QRect kShelves[] = {
    QRect(QPoint(139, 184), QPoint(500, 256)), QRect(QPoint(96, 262), QPoint(542, 334)),
    QRect(QPoint(51, 340), QPoint(587, 412)), QRect(QPoint(139, 418), QPoint(500, 479))};

// The same scattering on every run.
class Scatter {
 public:
  explicit Scatter(unsigned seed) : state_(seed) {}
  // Gives a value from 0 to below - 1, so `below` must be above zero. The state wraps at the width
  // of unsigned, and the shift drops the low bits, which repeat after few steps in this kind of
  // generator.
  int next(int below) {
    state_ = state_ * 1103515245u + 12345u;
    return int((state_ >> 8) % unsigned(below));
  }

 private:
  unsigned state_;
};

void drawStars(QPainter& p, const ThemeStyle& style, Scatter& scatter) {
  p.setPen(Qt::NoPen);
  // A planet's surface rises behind the shelves, with craters.
  p.setBrush(style.ground);
  // The centre lies below the canvas: 720 - 380 puts the surface's top at y 340, which is also the
  // limit for the stars' positions.
  p.drawEllipse(QPointF(320, 720), 560, 380);
  p.setBrush(style.ground.lighter(150));
  for (const QPointF& c : {QPointF(30, 420), QPointF(610, 400), QPointF(600, 460)}) {
    p.drawEllipse(c, 14, 6);
  }
  for (int i = 0; i < 160; ++i) {
    const QPointF at(scatter.next(640), scatter.next(340));
    p.setBrush(i % 5 == 0 ? style.bright[0] : QColor(255, 255, 255));
    if (i % 8 == 0) {
      p.drawPolygon(starPolygon(at, 6, 2.5, 5));
    } else {
      p.drawRect(QRectF(at, QSizeF(i % 3 == 0 ? 2 : 1, i % 3 == 0 ? 2 : 1)));
    }
  }
  // A ringed planet and a crescent moon beside the shelves.
  p.setBrush(style.bright[1]);
  p.drawEllipse(QPointF(604, 250), 22, 22);
  p.setBrush(style.bright[0]);
  p.drawRect(QRectF(584, 244, 40, 5));
  p.setPen(QPen(style.bright[2], 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(604, 250), 34, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 204));
  p.drawEllipse(QPointF(26, 250), 18, 18);
  // A disc in the sky's colour bites into the moon and leaves a crescent, which works because the
  // background is one flat colour.
  p.setBrush(style.background);
  p.drawEllipse(QPointF(34, 244), 16, 16);
}

void drawGarden(QPainter& p, const ThemeStyle& style, Scatter& scatter) {
  p.setPen(Qt::NoPen);
  p.setBrush(style.ground.darker(130));
  p.drawEllipse(QPointF(520, 520), 300, 250);
  p.setBrush(style.ground);
  p.drawEllipse(QPointF(100, 540), 300, 260);
  p.drawRect(QRectF(0, 400, 640, 80));
  p.setBrush(QColor(255, 204, 0));
  p.drawEllipse(QPointF(610, 190), 22, 22);
  p.setBrush(Qt::white);
  for (const QPointF& c : {QPointF(300, 160), QPointF(34, 190), QPointF(590, 130)}) {
    for (int i = 0; i < 3; ++i) p.drawEllipse(c + QPointF(i * 16 - 16, i == 1 ? -6 : 0), 14, 10);
  }
  // Even turns go left (x 4 to 47), odd turns right (x 594 to 635), beside the shelves. The colour
  // follows the same counter, so the left side gets bright[0] and bright[2], the right side
  // bright[1] and bright[3].
  for (int i = 0; i < 48; ++i) {
    const bool left = i % 2 == 0;
    const QPointF at(left ? scatter.next(44) + 4 : 594 + scatter.next(42), 290 + scatter.next(185));
    p.setPen(QPen(QColor(0, 102, 0), 2));
    p.drawLine(at, at + QPointF(0, 12));
    drawMotif(p, style.motif, at, 6, style.bright[i % 4]);
  }
}

void drawSea(QPainter& p, const ThemeStyle& style, Scatter& scatter) {
  p.setPen(Qt::NoPen);
  const QColor deep(0, 51, 102);
  p.setBrush(deep);
  QPainterPath depth;
  depth.moveTo(0, 480);
  depth.lineTo(0, 230);
  // Eight waves of 80 fill the 640. A quadratic curve rises half-way to its control point, so from
  // y 230 with the control at 210 the crest stands at y 220.
  for (int x = 0; x < 640; x += 80) depth.quadTo(x + 40, 210, x + 80, 230);
  depth.lineTo(640, 480);
  p.drawPath(depth);
  p.setBrush(QColor(51, 153, 204));
  for (int i = 0; i < 5; ++i) {
    const double x = 40 + i * 130;
    p.drawPolygon(
        QPolygonF({QPointF(x, 0), QPointF(x + 26, 0), QPointF(x + 70, 180), QPointF(x + 56, 180)}));
  }
  p.setBrush(style.ground);
  p.drawEllipse(QPointF(320, 580), 440, 130);
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 3; ++k) {
      const double x = side ? 600 + k * 12 : 10 + k * 13;
      QPainterPath weed;
      weed.moveTo(x, 480);
      // A step climbs 20 (the first one 30, from 480 to 450) and y / 20 drops by one, so the bends
      // alternate: 470 gives 23, to the right, and 450 gives 22, to the left. The three strands
      // end at y 290, 310 and 330.
      for (int y = 470; y > 300 + k * 20; y -= 20) {
        weed.quadTo(x + ((y / 20) % 2 ? 10 : -10), y - 10, x, y - 20);
      }
      p.setPen(QPen(k == 1 ? QColor(51, 204, 102) : QColor(0, 153, 51), 4));
      p.setBrush(Qt::NoBrush);
      p.drawPath(weed);
    }
  }
  p.setPen(QPen(QColor(204, 255, 255), 1));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 60; ++i) {
    const double r = 2 + scatter.next(5);
    p.drawEllipse(QPointF(scatter.next(640), scatter.next(480)), r, r);
  }
  for (int i = 0; i < 4; ++i) {
    drawMotif(p, style.motif, QPointF(i % 2 ? 612 : 28, 200 + i * 26), 14, style.bright[i]);
  }
}

void drawPlayroom(QPainter& p, const ThemeStyle& style, Scatter& scatter) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 204, 204));
  for (int x = 0; x < 640; x += 48) p.drawRect(QRectF(x, 0, 24, 455));
  p.setBrush(style.ground);
  p.drawRect(QRectF(0, 455, 640, 25));
  p.setBrush(style.ground.darker(130));
  for (int x = 0; x < 640; x += 64) p.drawRect(QRectF(x, 455, 2, 25));
  p.setPen(QPen(QColor(102, 51, 51), 1));
  p.drawLine(QPointF(0, 12), QPointF(640, 12));
  for (int i = 0; i < 32; ++i) {
    p.setBrush(style.bright[i % 4]);
    p.drawPolygon(
        QPolygonF({QPointF(i * 20, 12), QPointF(i * 20 + 18, 12), QPointF(i * 20 + 9, 28)}));
  }
  for (int i = 0; i < 8; ++i) {
    const QPointF at(i % 2 ? 600 + scatter.next(20) : 14 + scatter.next(20), 200 + i * 28);
    p.setPen(QPen(QColor(102, 51, 51), 1));
    // The string comes first, so the balloon centred on its upper end covers the start.
    p.drawLine(at, at + QPointF(0, 30));
    drawMotif(p, style.motif, at, 16, style.bright[i % 4]);
  }
}

// A shelf: its back within the rectangle, a lip just below it and brackets at its ends.
void drawShelf(QPainter& p, const QRect& shelf, const ThemeStyle& style) {
  p.setPen(QPen(style.shelfEdge, 2));
  p.setBrush(style.shelf);
  // Half of the 2 wide outline falls outside the path, so the inset of 1 keeps it within the
  // shelf's rectangle.
  p.drawRoundedRect(QRectF(shelf).adjusted(1, 1, -1, -1), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(style.shelfEdge);
  // The lip fits between two shelves: the top one ends at 256, its lip fills rows 257 to 260 and
  // the next shelf starts at 262. The lowest shelf ends at 479, so its lip falls off the canvas.
  p.drawRect(QRectF(shelf.left() - 5, shelf.bottom() + 1, shelf.width() + 10, 4));
  p.drawRect(QRectF(shelf.left() - 5, shelf.bottom() - 12, 4, 13));
  p.drawRect(QRectF(shelf.right() + 2, shelf.bottom() - 12, 4, 13));
}

// The ledge under an accessory that stands (desk changer, telephone, e-mail box): an empty
// ledge still looks like furniture when the child has no such accessory. Those that hang
// (photo, calendar, name plate) get nothing on the wall, which would show alone then.
void drawStand(QPainter& p, const QRect& at, int accessory, const ThemeStyle& style) {
  if (accessory == kPhoto || accessory == kCalendar || accessory == kNamePlate) return;
  p.setPen(Qt::NoPen);
  p.setBrush(style.shelfEdge);
  // The ledge starts in the accessory's last three rows, so an accessory drawn over it looks set
  // down on it.
  p.drawRect(QRectF(at.left() - 4, at.bottom() - 2, at.width() + 8, 6));
  p.drawRect(QRectF(at.left() + 6, at.bottom() + 4, 4, 6));
  // right() is the last column inside, so - 9 ends this foot 6 short of the edge, mirroring the
  // left foot.
  p.drawRect(QRectF(at.right() - 9, at.bottom() + 4, 4, 6));
}

void drawDesk(QPainter& p, const ThemeLayout& layout, const ThemeStyle& style) {
  p.fillRect(QRect(QPoint(0, 0), kDeskSize), style.background);
  Scatter scatter(unsigned(layout.deskNumber));
  switch (style.motif) {
    case Motif::Stars:
      drawStars(p, style, scatter);
      break;
    case Motif::Flowers:
      drawGarden(p, style, scatter);
      break;
    case Motif::Bubbles:
      drawSea(p, style, scatter);
      break;
    case Motif::Balloons:
      drawPlayroom(p, style, scatter);
      break;
  }
  for (const QRect& shelf : kShelves) drawShelf(p, shelf, style);
  for (const ThemePlacement& placement : layout.placements) {
    drawStand(p, QRect(placement.position, accessorySize(placement.accessory, layout)),
              placement.accessory, style);
  }
}

// The desk with its accessories at their places, as the child will see it.
QImage drawFurnishedDesk(const ThemeLayout& layout, const ThemeStyle& style) {
  QImage desk = drawPicture(kDeskSize, [&](QPainter& p, QSize) { drawDesk(p, layout, style); });
  QPainter p(&desk);
  for (const ThemePlacement& placement : layout.placements) {
    const QSize size = accessorySize(placement.accessory, layout);
    // drawAccessory works on a canvas of its own that starts at 0, 0, so the accessory is painted
    // there first and the finished picture is then laid at its place.
    p.drawImage(placement.position, drawPicture(size, [&](QPainter& q, QSize) {
                  drawAccessory(q, placement.accessory, false, false, layout, style);
                }));
  }
  return desk;
}

ArtItem sound(const std::string& theme, int id, const ThemeStyle& style, int offset) {
  return waveResource(theme, id, [&style, offset] { return themeSound(style, offset); });
}

}  // namespace

std::vector<ArtItem> themeArt(const std::string& theme) {
  // The style lives in a static table, so the callables may hold a reference to it. The layout is
  // a local and is copied into them, since they can run after this function has returned.
  const ThemeStyle& style = themeStyle(theme);
  const ThemeLayout layout = readThemeLayout(JV_RESOURCES_DIR, theme);
  const unsigned base = unsigned(layout.base);
  std::vector<ArtItem> art{
      pictureResource(theme, base, kDeskSize, PictureFile::Pcx,
                      [layout, &style](QPainter& p, QSize) { drawDesk(p, layout, style); }),
      // The top of the furnished desk, where the accessories stand, has the thumbnail's shape.
      pictureResource(theme, base + kThumbnailOffset, kThumbnailSize, PictureFile::Pcx,
                      [layout, &style](QPainter& p, QSize size) {
                        p.setRenderHint(QPainter::SmoothPixmapTransform);
                        // Keeps the thumbnail's proportions: 640 * 88 / 282 is 199 in whole
                        // numbers, so the desk's top 199 rows shrink to 88. The multiplication
                        // must come first, as 88 / 282 alone would be 0.
                        p.drawImage(QRect(QPoint(0, 0), size), drawFurnishedDesk(layout, style),
                                    QRect(0, 0, 640, 640 * size.height() / size.width()));
                      }),
      pictureResource(theme, base + kLampOffset, lampSize(), PictureFile::Pcx, drawLamp),
  };
  const auto accessory = [&](unsigned id, int which, bool pressed, bool mail) {
    art.push_back(pictureResource(theme, id, accessorySize(which, layout), PictureFile::Pcx,
                                  [=, &style](QPainter& p, QSize) {
                                    drawAccessory(p, which, pressed, mail, layout, style);
                                  }));
  };
  for (const ThemePlacement& placement : layout.placements) {
    // A placement takes two ids in a row, so its offset must keep both clear of 0, 2, 95, 140 and
    // 141, which other pictures use.
    const unsigned id = base + unsigned(placement.pictureOffset);
    accessory(id, placement.accessory, false, false);
    accessory(id + 1, placement.accessory, true, false);
    if (placement.accessory == kEmail) {
      accessory(base + kMailWaitingOffset, kEmail, false, true);
      accessory(base + kMailWaitingOffset + 1, kEmail, true, true);
    }
  }
  for (int offset = 0; offset < kSounds; ++offset) {
    art.push_back(sound(theme, layout.base + offset, style, offset));
  }
  return art;
}

}  // namespace artgen
