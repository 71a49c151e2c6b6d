/*
 * Draws the message box, its answer buttons and the progress animation of a shared module, plus
 * single pictures for two test sets. The still pictures go through pictureResource, while the
 * animation reduces its own frames and hands them to the AVI encoder. drawSmile is the common
 * piece, used by the box's sun, the animation's middle and the test tiles. It changes the
 * painter's pen and brush, so a drawing that goes on after it must set both again.
 */
#include "SharedArt.h"

#include <QPainterPath>
#include <QtMath>

#include "AviWriter.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const QColor kInk(31, 60, 136);
const QColor kSky(153, 204, 255);
const QColor kSun(255, 210, 63);
const QColor kSunRay(255, 153, 51);
const QColor kCream(255, 246, 213);

constexpr QSize kBox(440, 180);
constexpr QSize kButton(80, 36);

// A round face: a disc with two eyes and a smile.
void drawSmile(QPainter& painter, QPointF centre, qreal radius, const QColor& face) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(face);
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  // The lower limit keeps small faces readable: a radius of 42 gives eyes of 6 pixels, while a
  // radius of 10.7 would give 1.5 and is raised to 2.
  const qreal eye = qMax(2.0, radius / 7);
  painter.drawEllipse(centre + QPointF(-radius / 3, -radius / 4), eye, eye * 1.4);
  painter.drawEllipse(centre + QPointF(radius / 3, -radius / 4), eye, eye * 1.4);
  painter.setPen(QPen(kInk, qMax(2.0, radius / 10)));
  painter.setBrush(Qt::NoBrush);
  const QRectF mouth(centre.x() - radius / 2, centre.y() - radius / 4, radius, radius * 0.9);
  // Angles are in sixteenths of a degree, anticlockwise from three o'clock. The arc from 200 to
  // 340 degrees is centred on 270, the bottom, which makes it a smile.
  painter.drawArc(mouth, 200 * 16, 140 * 16);
}

void drawBox(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kInk);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSky);
  painter.drawRoundedRect(QRect(4, 4, size.width() - 8, size.height() - 8), 16, 16);

  // The sun: rays, then its face.
  const QPointF sun(76, 86);
  painter.setBrush(kSunRay);
  // Twelve rays stand 30 degrees apart. Each has its tip 62 pixels from the centre and its base
  // corners at 44, just outside the face's radius of 42, so the face does not cover them.
  for (int i = 0; i < 12; ++i) {
    const qreal a = qDegreesToRadians(i * 30.0);
    const QPointF tip = sun + QPointF(std::cos(a), std::sin(a)) * 62;
    const QPointF left = sun + QPointF(std::cos(a - 0.16), std::sin(a - 0.16)) * 44;
    const QPointF right = sun + QPointF(std::cos(a + 0.16), std::sin(a + 0.16)) * 44;
    painter.drawPolygon(QPolygonF({left, tip, right}));
  }
  drawSmile(painter, sun, 42, kSun);
  // drawSmile left an ink pen and no brush, which would turn the cheeks into empty rings.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 170, 170));
  painter.drawEllipse(sun + QPointF(-26, 10), 6, 4);
  painter.drawEllipse(sun + QPointF(26, 10), 6, 4);

  // The text box, left plain, in a frame just outside it.
  painter.setBrush(Qt::white);
  painter.setPen(QPen(kInk, 2));
  painter.drawRoundedRect(QRect(QPoint(147, 25), QPoint(418, 116)), 10, 10);
  // A rectangle made from two points includes both corners, so the plain area is 266 × 86 pixels.
  // It must stay inside the frame drawn before it, or it would paint over the outline.
  painter.fillRect(QRect(QPoint(150, 28), QPoint(415, 113)), Qt::white);

  // Little stars in the corners.
  painter.setPen(Qt::NoPen);
  const QColor stars[] = {QColor(255, 102, 153), QColor(102, 204, 102), QColor(255, 153, 51)};
  const QPointF places[] = {QPointF(430 - 12, 140), QPointF(132, 152), QPointF(24, 20)};
  for (int i = 0; i < 3; ++i) {
    QPolygonF star;
    for (int p = 0; p < 10; ++p) {
      const qreal a = qDegreesToRadians(-90 + p * 36.0);
      // Ten corners 36 degrees apart, at radius 9 and 4 in turn from the top, make a five-pointed
      // star.
      star << places[i] + QPointF(std::cos(a), std::sin(a)) * (p % 2 ? 4 : 9);
    }
    painter.setBrush(stars[i]);
    painter.drawPolygon(star);
  }
}

enum class Mark { Check, Cross };

// A pill of colour with a word and a mark, transparent around it; pressed it is darker and
// sunk by two pixels.
Drawing button(const QString& word, QColor body, Mark mark, bool pressed) {
  return [=](QPainter& painter, QSize size) {
    const int sink = pressed ? 2 : 0;
    const QColor fill = pressed ? body.darker(125) : body;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // The ink base stays put when the body sinks. On a 36-pixel button it shows 4 rows below the
    // raised body and 2 below the pressed one, which then leaves 2 rows bare above.
    painter.drawRoundedRect(QRect(0, 2, size.width(), size.height() - 2), 14, 14);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(2, 2 + sink, size.width() - 4, size.height() - 6), 12, 12);
    painter.setBrush(fill.lighter(130));
    painter.drawRoundedRect(QRect(8, 5 + sink, size.width() - 16, 6), 3, 3);

    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The mark and the word take the same sink as the body, so they move with it.
    const QPointF m(17, size.height() / 2.0 + sink);
    if (mark == Mark::Check) {
      painter.drawPolyline(QPolygonF({m + QPointF(-6, 0), m + QPointF(-2, 5), m + QPointF(7, -6)}));
    } else {
      painter.drawLine(m + QPointF(-5, -5), m + QPointF(5, 5));
      painter.drawLine(m + QPointF(-5, 5), m + QPointF(5, -5));
    }
    // Ten pixels right of the middle, to make room for the mark around x 17.
    drawWord(painter, word, QPointF(size.width() / 2.0 + 10, size.height() / 2.0 + sink), 18,
             Qt::white, kInk);
  };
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
    // The balls stand 45 degrees apart and each step adds 30, so 12 steps make a full turn and the
    // last frame leads back into the first.
    const qreal a = qDegreesToRadians(i * 45.0 + step * 30.0);
    // The first ball is larger, which makes the turning easier to follow. It still fits: 27 + 8 =
    // 35 stays within half of the 72-pixel frame.
    const qreal radius = i == 0 ? 8 : 6;
    painter.setBrush(balls[i]);
    painter.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 27, radius, radius);
  }
  drawSmile(painter, centre, 15, kSun);
}

ArtItem progressAnimation() {
  // Builds its name by hand, because PictureFile has no kind for AVI clips.
  return {"jvwsshared/AVI/205", [](const std::string& path) {
            std::vector<QImage> frames;
            for (int step = 0; step < 12; ++step) {
              // Every frame is reduced to the same desk palette, so an index means the same colour
              // throughout the clip.
              frames.push_back(reduceToDeskPalette(drawPicture(
                  QSize(72, 72), [step](QPainter& p, QSize s) { drawProgressFrame(p, s, step); })));
            }
            writeBytes(path, encodeRle8Avi(frames, 100000));
          }};
}

// A small picture: a coloured square with a face.
Drawing tile(QColor color) {
  return [color](QPainter& painter, QSize size) {
    // Fills the whole square, so a tile has no transparent pixels.
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    drawSmile(painter, QPointF(size.width() / 2.0, size.height() / 2.0), size.width() / 3.0, kSun);
  };
}

}  // namespace

// In each pair of buttons the even number is the raised picture and the odd one after it the
// pressed one.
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

// Kept out of sharedArt's list, since it belongs to another module.
std::vector<ArtItem> sharedTestArt() {
  return {
      pictureResource("Joyvale", 1810, QSize(32, 32), PictureFile::Pcx, tile(QColor(51, 170, 255))),
  };
}

// IconEditorArt.h lists this same number at 48 × 48, while this one is 32 × 32. Both lists name
// the same file, so writing them to one folder would keep only the later picture.
std::vector<ArtItem> iconEditorTestArt() {
  return {
      pictureResource("JVIcnEdt", 1700, QSize(32, 32), PictureFile::Pcx,
                      tile(QColor(204, 102, 255))),
  };
}

}  // namespace artgen
