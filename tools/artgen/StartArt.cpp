/*
 * Paints the pictures seen before a desk opens and the frames of the start-up animation, and lists
 * them as art items. Small helpers paint a landscape, a card, a field, a padlock or stars at fixed
 * pixel positions, and larger drawings layer them from back to front on one shared painter. The
 * password dialogs differ only in the title, labels and field points handed to a common builder.
 * startArt pairs each drawing with its resource id and size, so a changed size there also needs
 * changed coordinates in the drawing.
 */
#include "StartArt.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include "ArtPieces.h"
#include "AviWriter.h"
#include "PictureArt.h"

namespace artgen {
namespace {

// The animation reveals this word letter by letter, so its length decides when the last letter and
// the stars appear.
const QString kName = QStringLiteral("Joyvale");
const QColor kGrass(102, 187, 68);
const QColor kRed(220, 60, 60);

constexpr QSize kDialog(398, 320);
constexpr QSize kOkButton(84, 36);
constexpr QSize kCancelButton(100, 36);
constexpr QSize kWideButton(190, 36);

// A sky that pales toward the horizon, with green hills below `horizon`.
void drawLandscape(QPainter& painter, QSize size, int horizon) {
  // The gradient ends exactly at the horizon, so the palest colour meets the hills whatever height
  // the caller chooses.
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0, QColor(90, 160, 240));
  sky.setColorAt(1, QColor(200, 230, 255));
  painter.fillRect(QRect(0, 0, size.width(), horizon), sky);
  painter.fillRect(QRect(0, horizon, size.width(), size.height() - horizon), kGrass.darker(130));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrass);
  // Both hills are ellipses centred below the horizon whose tops rise above it. In the 400 × 300
  // picture with horizon 210 this centre is at y 315 and the vertical radius is 135, so the top
  // reaches y 180, 30 pixels into the sky.
  painter.drawEllipse(QPointF(size.width() * 0.25, horizon + size.height() * 0.35),
                      size.width() * 0.45, size.height() * 0.45);
  painter.setBrush(kGrass.darker(115));
  painter.drawEllipse(QPointF(size.width() * 0.8, horizon + size.height() * 0.4),
                      size.width() * 0.5, size.height() * 0.45);
}

// A card in the ink colour with a cream face, the frame of every dialog picture.
void drawCard(QPainter& painter, QSize size) {
  // The ink goes down first and remains visible as a 4-pixel border and in the corners outside the
  // rounded face.
  painter.fillRect(QRect(QPoint(0, 0), size), kInk);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCream);
  painter.drawRoundedRect(QRect(4, 4, size.width() - 8, size.height() - 8), 16, 16);
}

// Where the child's picture is copied, framed, with the name plate below it.
void drawChildPlace(QPainter& painter) {
  painter.setPen(QPen(kInk, 3));
  painter.setBrush(kSky);
  painter.drawRect(QRect(56, 51, 59, 65));
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::white);
  // Painted after the picture's frame because the two overlap: the frame's rectangle runs down to
  // y 116 and the plate begins at y 112.
  painter.drawRoundedRect(QRect(QPoint(40, 112), QPoint(123, 135)), 8, 8);
}

// A white field with a frame, where an edit field lies.
void drawField(QPainter& painter, QPoint at) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::white);
  // The point is the edit field's own corner. The frame starts 3 pixels up and left of it, so a
  // field at (187, 89) gets a frame from (184, 86), with 161 × 24 pixels left inside an equal
  // margin.
  painter.drawRoundedRect(QRect(at - QPoint(3, 3), QSize(167, 30)), 5, 5);
}

// A padlock, for the corner of the password pictures.
void drawPadlock(QPainter& painter, QPointF at) {
  painter.setPen(QPen(kInk, 5));
  painter.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. It
  // ends at y + 18, where the two straight legs take over.
  painter.drawArc(QRectF(at.x() + 8, at.y(), 30, 36), 0, 180 * 16);
  painter.drawLine(at + QPointF(8, 18), at + QPointF(8, 26));
  painter.drawLine(at + QPointF(38, 18), at + QPointF(38, 26));
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(kSun);
  // The body starts at y + 24 and is painted after the legs, which run to y + 26, so it covers
  // their ends and leaves no gap.
  painter.drawRoundedRect(QRectF(at.x(), at.y() + 24, 46, 38), 6, 6);
  painter.setBrush(kInk);
  painter.drawEllipse(at + QPointF(23, 39), 4, 4);
  painter.drawRect(QRectF(at.x() + 21.5, at.y() + 40, 3, 11));
}

void drawStars(QPainter& painter, std::initializer_list<QPointF> places) {
  const QColor colours[] = {QColor(255, 102, 153), QColor(102, 204, 102), QColor(255, 153, 51)};
  painter.setPen(Qt::NoPen);
  int i = 0;
  for (QPointF place : places) {
    // Colours follow the order of the places and repeat after three, so a fourth star has the
    // first one's colour.
    painter.setBrush(colours[i++ % 3]);
    painter.drawPolygon(star(place, 9, 4));
  }
}

struct Label {
  QString text;
  QPointF centre;
  // Applies to labels that give only text and centre.
  int pixels = 15;
};

// A password dialog's picture: the card with its title, the child's place, the labels, the
// white fields and a padlock with stars.
Drawing passwordDialog(QString title, QPointF titleAt, int titlePixels, std::vector<Label> labels,
                       std::vector<QPoint> fields) {
  // Captures by copy, because the drawing can run after the arguments of this call are gone.
  return [=](QPainter& painter, QSize size) {
    drawCard(painter, size);
    drawWord(painter, title, titleAt, titlePixels, kRed, kInk);
    drawChildPlace(painter);
    for (const Label& label : labels) {
      drawWord(painter, label.text, label.centre, label.pixels, kInk, kCream);
    }
    for (QPoint field : fields) drawField(painter, field);
    drawPadlock(painter, QPointF(58, 180));
    drawStars(painter, {QPointF(26, 26), QPointF(370, 296), QPointF(140, 292)});
  };
}

// Shown over the dialog's picture as it is, so its corners are the card's colour.
Drawing wrongPassword(int pixels) {
  return [pixels](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kCream);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(kRed);
    // The inset of one pixel keeps the outer half of the 2-pixel outline inside the picture.
    painter.drawRoundedRect(QRect(1, 1, size.width() - 2, size.height() - 2), 10, 10);
    drawWord(painter, QStringLiteral("Mot de passe incorrect"),
             QPointF(size.width() / 2.0, size.height() / 2.0), pixels, Qt::white, kInk);
  };
}

// The start-up picture: the sun over the hills, the name and a greeting.
void drawStartPicture(QPainter& painter, QSize size) {
  drawLandscape(painter, size, 210);
  drawSun(painter, QPointF(200, 100), 48);
  drawWord(painter, kName, QPointF(200, 200), 56, kSun, kInk);
  drawWord(painter, QStringLiteral("Bienvenue !"), QPointF(200, 262), 26, Qt::white, kInk);
  drawStars(painter, {QPointF(40, 40), QPointF(360, 50), QPointF(330, 150)});
}

// The about picture: the same scene, wider, with what the program is.
void drawAboutPicture(QPainter& painter, QSize size) {
  drawLandscape(painter, size, 300);
  drawSun(painter, QPointF(320, 120), 60);
  drawWord(painter, kName, QPointF(320, 250), 72, kSun, kInk);
  drawWord(painter, QStringLiteral("Le bureau des enfants"), QPointF(320, 320), 28, Qt::white,
           kInk);
  drawWord(painter, QStringLiteral("Un clic pour fermer"), QPointF(320, 420), 18, Qt::white, kInk);
  drawStars(painter, {QPointF(60, 60), QPointF(580, 70), QPointF(520, 190), QPointF(110, 200)});
}

// Frame `n` of the animation: the sun rises over the first half, then the name appears a
// letter at a time and the stars come out.
void drawClipFrame(QPainter& painter, QSize size, int n, int frames) {
  drawLandscape(painter, size, 330);
  const int rise = frames / 2;
  // With 30 frames the rise takes 15: the sun's centre starts on the horizon at y 330, reaches y
  // 140 at frame 15 and stays there. The frame count must be at least 2, or the divisor is zero.
  const qreal t = qMin(1.0, qreal(n) / rise);
  drawSun(painter, QPointF(320, 330 - t * 190), 60);
  // A letter is added every second frame: with 30 frames, one at frame 15, two at frame 17 and all
  // seven from frame 27. A clip shorter than 25 frames would end before the name is complete.
  const int letters = n < rise ? 0 : qMin(int(kName.size()), (n - rise) / 2 + 1);
  if (letters > 0) {
    // The whole word, cut after its shown letters, so that letters keep their places.
    QFont font(QStringLiteral("Liberation Sans"));
    // Size and weight must match what drawWord uses for the name below, or the cut falls in the
    // wrong place.
    font.setPixelSize(80);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const qreal left = 320 - metrics.horizontalAdvance(kName) / 2;
    painter.save();
    painter.setClipRect(
        QRectF(0, 0, left + metrics.horizontalAdvance(kName.left(letters)) + 2, size.height()));
    drawWord(painter, kName, QPointF(320, 400), 80, kSun, kInk);
    // Lifts the clip, which would otherwise cut off the stars on the right.
    painter.restore();
  }
  // True only in the closing frames, once the whole name is showing.
  if (letters == kName.size()) {
    drawStars(painter, {QPointF(80, 60), QPointF(560, 70), QPointF(500, 200), QPointF(130, 190)});
  }
}

ArtItem startClip() {
  return {
      "Logojv2.avi", [](const std::string& path) {
        constexpr int kFrames = 30;
        std::vector<QImage> frames;
        for (int n = 0; n < kFrames; ++n) {
          // RLE8 stores one palette index per pixel, so each frame is brought to the desk palette
          // before encoding.
          frames.push_back(reduceToDeskPalette(drawPicture(
              QSize(640, 480), [n](QPainter& p, QSize s) { drawClipFrame(p, s, n, kFrames); })));
        }
        // The frame time is in microseconds: 100 ms each, 3 seconds for the 30 frames.
        writeBytes(path, encodeRle8Avi(frames, 100000));
      }};
}

}  // namespace

std::vector<ArtItem> startArt() {
  const std::string module = "Joyvale";
  // Grey marks the disabled form of a button, which otherwise takes the same arguments as its
  // raised form.
  const QColor blue(51, 136, 255), grey(170, 170, 170), orange(255, 140, 40);
  const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Annuler"),
                newPassword = QStringLiteral("Nouveau mot de passe");
  // Holds a reference to the local module name, so it must not be kept beyond this function.
  const auto pcx = [&](unsigned id, QSize size, Drawing draw) {
    return pictureResource(module, id, size, PictureFile::Pcx, std::move(draw));
  };
  return {
      pcx(129, QSize(400, 300), drawStartPicture),
      pcx(130, QSize(640, 452), drawAboutPicture),
      pcx(131, QSize(1, 1), [](QPainter&, QSize) {}),
      pcx(1660, kDialog,
          passwordDialog(QStringLiteral("Nouveau mot de passe"), QPointF(262, 24), 20,
                         {{QStringLiteral("Ancien mot de passe :"), QPointF(267, 79)},
                          {QStringLiteral("Nouveau mot de passe :"), QPointF(267, 168)}},
                         {QPoint(187, 89), QPoint(187, 181)})),
      pcx(1661, kDialog,
          passwordDialog(QStringLiteral("Ton mot de passe"), QPointF(268, 32), 22,
                         {{QStringLiteral("Tape ton mot de passe :"), QPointF(267, 76)}},
                         {QPoint(187, 89)})),
      pcx(1662, kDialog,
          passwordDialog(QStringLiteral("Choisis ton mot de passe"), QPointF(262, 32), 20,
                         {{QStringLiteral("Écris un mot de passe :"), QPointF(267, 76)},
                          {QStringLiteral("Retiens-le bien !"), QPointF(267, 142), 14},
                          {QStringLiteral("15 lettres au plus"), QPointF(267, 164), 13}},
                         {QPoint(187, 89)})),
      pcx(1664, kOkButton, button(ok, blue, Mark::Check, false)),
      pcx(1665, kOkButton, button(ok, blue, Mark::Check, true)),
      pcx(1666, kOkButton, button(ok, grey, Mark::Check, false)),
      pcx(1668, kCancelButton, button(cancel, kRed, Mark::Cross, false, 16)),
      pcx(1669, kCancelButton, button(cancel, kRed, Mark::Cross, true, 16)),
      pcx(1670, kCancelButton, button(cancel, grey, Mark::Cross, false, 16)),
      pcx(1672, kWideButton, button(newPassword, orange, Mark::Key, false, 13)),
      pcx(1673, kWideButton, button(newPassword, orange, Mark::Key, true, 13)),
      pcx(1674, kWideButton, button(newPassword, grey, Mark::Key, false, 13)),
      pcx(1676, QSize(180, 29), wrongPassword(15)),
      pcx(1677, QSize(190, 24), wrongPassword(15)),
      startClip(),
  };
}

}  // namespace artgen
