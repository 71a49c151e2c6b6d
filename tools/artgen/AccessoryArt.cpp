/*
 * Draws the buttons, backgrounds and default picture of the name, changer and photo accessories
 * and lists them as resources. Each entry made by accessoryArt joins a module, a resource number,
 * a size and a picture format with a drawing function. The drawings share the ink and strip
 * colours; some follow the size they are given, while others use fixed coordinates that fit just
 * the size listed with them. Changing a size in the list therefore means checking its drawing too.
 */
#include "AccessoryArt.h"

#include "ArtPieces.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const QColor kInk(31, 60, 136);
const QColor kStrip(49, 74, 132);

constexpr QSize kSettingsButton(42, 42);
constexpr QSize kStopButton(72, 36);
// The photo window's Stop sits left of its undo button.
constexpr QSize kSmallStopButton(38, 30);

// The undo button: a curved arrow turning back.
Drawing undoButton(bool pressed) {
  // Captures pressed by value, so the drawing can run after undoButton has returned.
  return [pressed](QPainter& painter, QSize size) {
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(pressed ? kPressedFace : kButtonFace);
    // The pen is two wide and reaches one pixel past the outline on each side. At 40 × 40 the
    // outline runs from 1 to 38 and the ink from 0 to 39.
    painter.drawEllipse(QRect(QPoint(1, 1), size - QSize(3, 3)));
    painter.setPen(QPen(kInk, 4));
    painter.setBrush(Qt::NoBrush);
    const QRectF arc(size.width() * 0.28, size.height() * 0.3, size.width() * 0.46,
                     size.height() * 0.42);
    // Angles are in sixteenths of a degree and negative spans run clockwise: from the top, 250
    // degrees round to the left side.
    painter.drawArc(arc, 90 * 16, -250 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // The arrowhead's base, 4 to the right of tip, falls on the arc's centre line, where the arc
    // starts. At 40 × 40 tip is (16.4, 12) and the point lies at x = 10.4, facing left.
    const QPointF tip(arc.center().x() - 4, arc.top());
    painter.drawPolygon(
        QPolygonF({tip + QPointF(-6, 0), tip + QPointF(4, -7), tip + QPointF(4, 7)}));
  };
}

// Takes no size: the coordinates are centred in the 42 × 42 settings button, as 6 + 30 + 6 and 13
// + 16 + 13.
void plateSign(QPainter& painter) {
  painter.setPen(QPen(QColor(120, 72, 24), 2));
  painter.setBrush(QColor(222, 184, 110));
  painter.drawRoundedRect(QRect(6, 13, 30, 16), 3, 3);
  painter.setPen(QPen(kInk, 2));
  painter.drawLine(11, 21, 31, 21);
}

// Centred in 42 × 42 as well: 9 + 24 + 9 across and 7 + 28 + 7 down. Head and shoulders come after
// the frame, whose fill would cover them.
void frameSign(QPainter& painter) {
  painter.setPen(QPen(QColor(120, 72, 24), 3));
  painter.setBrush(QColor(255, 246, 213));
  painter.drawRect(QRect(9, 7, 24, 28));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 210, 63));
  painter.drawEllipse(QPointF(21, 19), 6, 6);
  painter.setBrush(kInk);
  painter.drawRect(QRect(14, 27, 14, 5));
}

// The default child picture: a smiling face on a sky background.
void drawDefaultChild(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(153, 204, 255));
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(QColor(255, 210, 63));
  // The face is centred in a 48 × 48 picture, with the eyes 6 to each side of x = 24.
  painter.drawEllipse(QPointF(24, 24), 17, 17);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawEllipse(QPointF(18, 20), 2.5, 3.5);
  painter.drawEllipse(QPointF(30, 20), 2.5, 3.5);
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::NoBrush);
  // Runs counterclockwise from 200 to 340 degrees, through the bottom of the ellipse at 270, which
  // curves the mouth into a smile.
  painter.drawArc(QRectF(15, 20, 18, 14), 200 * 16, 140 * 16);
}

// The changer's window: a panel with a frame for the two thumbnails and a title band.
void drawChangerBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kInk);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(153, 204, 255));
  painter.drawRoundedRect(QRect(4, 4, size.width() - 8, size.height() - 8), 14, 14);
  painter.setBrush(kStrip);
  painter.drawRoundedRect(QRect(36, 21, 311, 252), 8, 8);
  painter.fillRect(QRect(41, 26, 301, 242), kStrip);
  // The stars stand at x = 250 to 346 in steps of 24, below the frame, which ends at y = 273.
  for (int i = 0; i < 5; ++i) {
    painter.setBrush(QColor(255, 210, 63));
    painter.drawPolygon(starPolygon(QPointF(250 + i * 24, 318), 8, 3.5, 5));
  }
}

// The photo window's strip below the editor: the frame of the stock pictures' row
// (131, 9)–(401, 62) and room for the buttons.
void drawPhotoStrip(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(153, 204, 255));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  // A QRect made from two points includes both. This one reaches 6 pixels beyond the row on each
  // side, and the fill that follows leaves those 6 as the border.
  painter.drawRoundedRect(QRect(QPoint(125, 3), QPoint(407, 68)), 8, 8);
  painter.fillRect(QRect(QPoint(131, 9), QPoint(401, 62)), kStrip);
  // The stars cover about y = 74 to 86, between the frame's lower edge at 68 and the strip's
  // height of 90.
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(QColor(255, 210, 63));
    painter.drawPolygon(starPolygon(QPointF(160 + i * 70, 80), 6, 2.5, 5));
  }
}

}  // namespace

// Resource numbers need to differ within a module, not across them: 130 is a settings button in
// JVName and the default child in JVPhoto. The settings buttons come in pairs that differ in face
// colour alone. With the loops below the list has 25 entries.
std::vector<ArtItem> accessoryArt() {
  std::vector<ArtItem> items = {
      pictureResource("JVName", 130, kSettingsButton, PictureFile::Bitmap,
                      settingsButton(QColor(255, 246, 213), plateSign)),
      pictureResource("JVName", 129, kSettingsButton, PictureFile::Bitmap,
                      settingsButton(QColor(255, 204, 51), plateSign)),
      pictureResource("JVChngr", 1035, QSize(384, 355), PictureFile::Pcx, drawChangerBackground),
      pictureResource("JVPhoto", 130, QSize(48, 48), PictureFile::Bitmap, drawDefaultChild),
      pictureResource("JVPhoto", 137, kSettingsButton, PictureFile::Bitmap,
                      settingsButton(QColor(255, 246, 213), frameSign)),
      pictureResource("JVPhoto", 138, kSettingsButton, PictureFile::Bitmap,
                      settingsButton(QColor(255, 204, 51), frameSign)),
      pictureResource("JVIcnEdt", 3502, QSize(458, 90), PictureFile::Pcx, drawPhotoStrip),
      pictureResource("JVPhoto", 3520, QSize(40, 40), PictureFile::Pcx, undoButton(false)),
      pictureResource("JVPhoto", 3521, QSize(40, 40), PictureFile::Pcx, undoButton(true)),
  };
  // Both modules use 1200 for the raised Stop and 1201 for the pressed one; just the size differs.
  for (const auto& [module, size] :
       {std::pair("JVChngr", kStopButton), std::pair("JVPhoto", kSmallStopButton)}) {
    items.push_back(pictureResource(module, 1200, size, PictureFile::Pcx, stopButton(false)));
    items.push_back(pictureResource(module, 1201, size, PictureFile::Pcx, stopButton(true)));
  }
  // Up, pressed and disabled faces of the arrow buttons: the changer's 30 × 39 and 32 × 39,
  // the photo window's 36 × 24.
  struct Arrows {
    const char* module;
    unsigned up;
    unsigned down;
    QSize upSize;
    QSize downSize;
  };
  for (const Arrows& a : {Arrows{"JVChngr", 2510, 2520, QSize(30, 39), QSize(32, 39)},
                          Arrows{"JVPhoto", 1042, 1046, QSize(36, 24), QSize(36, 24)}}) {
    // The order here sets the numbers: up + i and down + i give 2510 to 2512 and 2520 to 2522 for
    // the changer, 1042 to 1044 and 1046 to 1048 for the photo window. Reordering the faces would
    // put them under the wrong numbers.
    const ButtonFace faces[] = {ButtonFace::Up, ButtonFace::Pressed, ButtonFace::Disabled};
    for (unsigned i = 0; i < 3; ++i) {
      items.push_back(pictureResource(a.module, a.up + i, a.upSize, PictureFile::Pcx,
                                      arrowButton(Pointing::Up, faces[i])));
      items.push_back(pictureResource(a.module, a.down + i, a.downSize, PictureFile::Pcx,
                                      arrowButton(Pointing::Down, faces[i])));
    }
  }
  return items;
}

}  // namespace artgen
