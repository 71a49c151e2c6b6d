/*
 * Draws the pictures of a recording dialog and lists them as PCX items of one module. The board
 * carries the words and decoration, while the round buttons are separate pictures made to stand
 * above those words, so both depend on the same layout constants. roundButton and the shared
 * button helper return drawings that hold their own settings, and these run only when an item is
 * written.
 */
#include "RecorderArt.h"

#include "ArtPieces.h"
#include "PictureArt.h"

namespace artgen {
namespace {

const std::string kModule = "JVRcdDlg";
// The dialog's client size at scale 1, and where its three round buttons stand on it.
constexpr QSize kBoard(408, 304);
constexpr QSize kRoundButton(64, 64);
// drawBoard uses these places for the words alone; if the dialog's buttons move and these do not,
// the words no longer sit under them.
constexpr qreal kButtonTop = 130;
constexpr qreal kButtonLefts[] = {52, 142, 226};
constexpr QSize kWideButton(96, 30);
const QColor kRed(224, 64, 64);
const QColor kGreen(60, 170, 90);
const QColor kBlue(51, 120, 220);
const QColor kGrey(160, 160, 160);

enum class Face { Up, Down, Disabled };
enum class Symbol { Record, Stop, Play };

// A round button with its symbol in white: darker and sunk when pressed, grey when disabled.
Drawing roundButton(Symbol symbol, QColor colour, Face face) {
  // Captures by value, since the drawing runs long after this call has returned.
  return [=](QPainter& painter, QSize size) {
    const qreal sink = face == Face::Down ? 2 : 0;
    // The disabled face ignores the colour passed in and does not sink.
    const QColor fill = face == Face::Disabled ? kGrey
                        : face == Face::Down   ? colour.darker(125)
                                               : colour;
    const QRectF disc(2, 2 + sink, size.width() - 6, size.height() - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // Taking the sink off again keeps the shadow at (4, 4) in every face. On a 64-pixel button the
    // 58-pixel disc moves from (2, 2) to (2, 4) when pressed, so it covers more of the shadow and
    // seems to go down.
    painter.drawEllipse(disc.translated(2, 2 - sink));
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    painter.setBrush(fill.lighter(135));
    painter.drawEllipse(QRectF(disc.left() + 14, disc.top() + 6, disc.width() - 28, 8));
    // Taken from the sunk disc, so the symbol moves with it: the centre is (31, 31) when up and
    // (31, 33) when pressed.
    const QPointF c = disc.center();
    painter.setBrush(Qt::white);
    switch (symbol) {
      case Symbol::Record:
        painter.drawEllipse(c, 13, 13);
        // A smaller disc in the button's own colour turns the white one into a ring.
        painter.setBrush(fill);
        painter.drawEllipse(c, 7, 7);
        break;
      case Symbol::Stop:
        painter.drawRoundedRect(QRectF(c - QPointF(12, 12), QSizeF(24, 24)), 3, 3);
        break;
      case Symbol::Play:
        painter.drawPolygon(
            QPolygonF({c + QPointF(-9, -14), c + QPointF(15, 0), c + QPointF(-9, 14)}));
        break;
    }
  };
}

// A microphone on its stand, standing in a rectangle.
void drawMicrophone(QPainter& painter, QRectF box) {
  const qreal w = box.width(), h = box.height();
  painter.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
  // lower half of the ellipse. Its lowest point is at 0.2 + 0.5 = 0.7 of the height, where the
  // stem below begins.
  painter.drawArc(QRectF(box.left() + w * 0.15, box.top() + h * 0.2, w * 0.7, h * 0.5), 180 * 16,
                  180 * 16);
  painter.drawLine(QPointF(box.center().x(), box.top() + h * 0.7),
                   QPointF(box.center().x(), box.bottom() - 3));
  painter.drawLine(QPointF(box.left() + w * 0.25, box.bottom() - 3),
                   QPointF(box.right() - w * 0.25, box.bottom() - 3));
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(kRed);
  // The corner radius is half the capsule's width, which makes its ends round. It is drawn last to
  // lie over the holder.
  painter.drawRoundedRect(QRectF(box.left() + w * 0.3, box.top(), w * 0.4, h * 0.6), w * 0.2,
                          w * 0.2);
}

// The board: a sky panel with a frame, the words under the round buttons, a microphone and
// musical notes in the corners, and room for the title and the time bar.
void drawBoard(QPainter& painter, QSize size) {
  // Ink fills the whole picture first, so it shows as the frame and in the panel's rounded
  // corners, and no pixel stays transparent.
  painter.fillRect(QRect(QPoint(0, 0), size), kInk);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSky);
  painter.drawRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 18, 18);
  painter.setBrush(kCream);
  painter.drawRoundedRect(QRectF(14, 26, size.width() - 28, 62), 12, 12);

  // In the order of kButtonLefts: Record, Stop, Play. The accented letters are UTF-8 bytes, hence
  // fromUtf8 below.
  const char* words[] = {"Enregistrer", "Arrêter", "Écouter"};
  for (int i = 0; i < 3; ++i) {
    // Each word is centred under its button: the first at x 52 + 32 = 84 and y 130 + 72 = 202,
    // eight pixels below the button's lower edge at 194.
    drawWord(painter, QString::fromUtf8(words[i]),
             QPointF(kButtonLefts[i] + kRoundButton.width() / 2.0, kButtonTop + 72), 13, kInk,
             Qt::white);
  }
  drawMicrophone(painter, QRectF(22, 250, 34, 44));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  for (const QPointF note : {QPointF(352, 262), QPointF(376, 254)}) {
    painter.drawEllipse(note, 7, 5);
    painter.drawRect(QRectF(note.x() + 4, note.y() - 26, 3, 26));
  }
  // The beam runs from the first stem's left edge, 352 + 4 = 356, to the second's right edge, 376
  // + 4 + 3 = 383; move it along with the notes.
  painter.drawRect(QRectF(356, 230, 27, 5));
}

}  // namespace

std::vector<ArtItem> recorderArt() {
  auto pcx = [](unsigned id, QSize size, Drawing draw) {
    return pictureResource(kModule, id, size, PictureFile::Pcx, std::move(draw));
  };
  const QString send = QStringLiteral("Envoyer"), ok = QStringLiteral("OK"),
                cancel = QStringLiteral("Annuler");
  // The disabled wide buttons, 2046 and 2049, are the unpressed drawing in grey, whereas the round
  // ones have a face of their own for it.
  return {
      pcx(2002, kBoard, drawBoard),
      pcx(2040, kRoundButton, roundButton(Symbol::Record, kRed, Face::Up)),
      pcx(2041, kRoundButton, roundButton(Symbol::Record, kRed, Face::Down)),
      pcx(2042, kRoundButton, roundButton(Symbol::Record, kRed, Face::Disabled)),
      pcx(2034, kRoundButton, roundButton(Symbol::Stop, kBlue, Face::Up)),
      pcx(2035, kRoundButton, roundButton(Symbol::Stop, kBlue, Face::Down)),
      pcx(2030, kRoundButton, roundButton(Symbol::Play, kGreen, Face::Up)),
      pcx(2031, kRoundButton, roundButton(Symbol::Play, kGreen, Face::Down)),
      pcx(2032, kRoundButton, roundButton(Symbol::Play, kGreen, Face::Disabled)),
      pcx(2024, kWideButton, button(cancel, kRed, Mark::Cross, false, 14)),
      pcx(2025, kWideButton, button(cancel, kRed, Mark::Cross, true, 14)),
      pcx(2044, kWideButton, button(send, kGreen, Mark::Check, false, 14)),
      pcx(2045, kWideButton, button(send, kGreen, Mark::Check, true, 14)),
      pcx(2046, kWideButton, button(send, kGrey, Mark::Check, false, 14)),
      pcx(2047, kWideButton, button(ok, kGreen, Mark::Check, false, 16)),
      pcx(2048, kWideButton, button(ok, kGreen, Mark::Check, true, 16)),
      pcx(2049, kWideButton, button(ok, kGrey, Mark::Check, false, 16)),
  };
}

}  // namespace artgen
