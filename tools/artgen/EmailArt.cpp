/*
 * Paints the mail windows' pictures and turns them into numbered resources in emailArt. The
 * builders return a drawing that holds copies of its text, colour and face and runs later with a
 * painter and the picture's size. They are layered: an arrow or the printer starts as a mailButton
 * without a word and adds its sign on top. Lettering goes through writeMailText and envelopes
 * through drawEnvelope; both leave the painter's pen and brush changed, so a caller sets its own
 * again before it draws on.
 */
#include "EmailArt.h"

#include <QPainterPath>

#include "PictureArt.h"

namespace artgen {
namespace {

const std::string kModule = "JVEmail";
const QColor kNight(59, 81, 132);  // the grids' background
const QColor kPaper(255, 246, 213);
const QColor kInk(31, 60, 136);
const QColor kRed(214, 64, 64);
const QColor kGreen(60, 160, 90);
const QColor kBlue(51, 120, 220);
const QColor kGrey(150, 150, 150);
const QColor kBoard(112, 160, 208);  // behind the windows' boards

// The printer button.
Drawing printerButton(MailFace face) {
  return [=](QPainter& painter, QSize size) {
    // The face passed on is Up even for a pressed printer, so the body stays in place under the
    // sign, whose position is fixed. Only the darker grey, 140 against 110, shows the press.
    mailButton(QString(), kGrey.darker(face == MailFace::Down ? 140 : 110), MailFace::Up)(painter,
                                                                                          size);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(size.width() * 0.3, 5, size.width() * 0.4, size.height() * 0.35));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRect(QRectF(6, size.height() * 0.45, size.width() - 12, size.height() * 0.4));
  };
}

// The mailbox window: a night-blue board with a title and room for the grid and buttons.
void drawMailboxBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
  painter.setPen(QPen(kInk, 3));
  painter.setBrush(kNight);
  // The board starts at x = 160 and leaves the strip to its left for the envelope and the title,
  // whose text box ends at 20 + 140 = 160.
  painter.drawRoundedRect(QRectF(160, 124, 250, 282), 12, 12);
  drawEnvelope(painter, QRectF(30, 30, 120, 80));
  writeMailText(painter, QString::fromUtf8("Ma boîte\naux lettres"), QRectF(20, 112, 140, 44), 16,
                kInk);
}

Drawing panel(const QString& title) {
  return [=](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 10, 10);
    writeMailText(painter, title, QRectF(0, 0, size.width(), size.height()), 20, kInk);
  };
}

// The reading and writing window: a sheet of letter paper with the header area and the text
// box's place, and a stamped envelope beside them. It is as big as the mailbox, over which it
// opens, so that the child sees one window and one Stop button at a time.
void drawLetterBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(kPaper);
  painter.drawRoundedRect(QRectF(20, 20, 250, 100), 10, 10);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(34, 129, 225, 225));
  const QRectF envelope(290, 150, 110, 74);
  drawEnvelope(painter, envelope);
  painter.setBrush(kRed);
  // The stamp is drawn after the envelope because it covers part of the flap's right-hand line. It
  // runs from x = 374 to 394, six pixels short of the envelope's right edge at 400.
  painter.drawRect(QRectF(envelope.right() - 26, envelope.top() + 6, 20, 24));
}

// The mailbox on the desk and on the adults' page.
Drawing deskMailbox(bool mail, bool pressed) {
  return [=](QPainter& painter, QSize size) {
    // All places are fractions of the size, since the same drawing serves the 64 × 64 and the 48 ×
    // 48 pictures.
    const qreal w = size.width(), h = size.height();
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(QColor(120, 80, 40));
    painter.drawRect(QRectF(w * 0.45, h * 0.5, w * 0.1, h * 0.48));
    painter.setBrush(pressed ? kBlue.darker(130) : kBlue);
    painter.drawRoundedRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.4), 8, 8);
    // The letter reaches down to 0.24 of the height and the box starts at 0.15, so drawn second it
    // stands in front of the box's top edge. It also leaves a white brush, so the flag's colour is
    // set after it.
    if (mail) drawEnvelope(painter, QRectF(w * 0.25, h * 0.02, w * 0.4, h * 0.22));
    painter.setBrush(mail ? kRed : kGrey);
    // With mail the flag is red and raised to 0.02 of the height; without, it is grey and lowered
    // to 0.2.
    painter.drawRect(QRectF(w * 0.78, mail ? h * 0.02 : h * 0.2, w * 0.06, h * 0.22));
  };
}

}  // namespace

// Draws the text as filled glyph outlines, centred line by line in the box. Nothing wraps or
// shrinks: the caller breaks lines with a newline and picks a pixel size that fits. An empty text
// draws nothing, which mailArrow and printerButton rely on.
void writeMailText(QPainter& painter, const QString& text, QRectF box, int pixels,
                   const QColor& ink, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  const QStringList lines = text.split(u'\n');
  const qreal lineHeight = pixels * 1.2;
  // y is the middle of a line, not its baseline. Two lines of 16 pixels in a box centred at 134
  // are 19.2 apart, so their middles fall at 124.4 and 143.6.
  qreal y = box.center().y() - lineHeight * (lines.size() - 1) / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  for (const QString& line : lines) {
    QPainterPath path;
    path.addText(0, 0, font, line);
    // Centring uses the bounds of the glyphs themselves, so accents and descenders count and a
    // word can sit slightly higher or lower than its neighbour.
    path.translate(QPointF(box.center().x(), y) - path.boundingRect().center());
    painter.drawPath(path);
    y += lineHeight;
  }
}

void drawEnvelope(QPainter& painter, QRectF box) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.drawLine(box.topLeft(), box.center());
  painter.drawLine(box.topRight(), box.center());
}

Drawing mailButton(const QString& word, QColor colour, MailFace face) {
  return [=](QPainter& painter, QSize size) {
    // A disabled button is grey whatever colour was asked for.
    const QColor fill = face == MailFace::Disabled ? kGrey
                        : face == MailFace::Down   ? colour.darker(130)
                                                   : colour;
    // The body is three pixels smaller than the picture, which leaves room for the pressed shift
    // and the outline: on a 110 × 40 button it ends at (108, 38), pressed at (109, 39).
    const QRectF body = QRectF(QPointF(1, 1), size - QSize(3, 3))
                            .translated(face == MailFace::Down ? QPointF(1, 1) : QPointF(0, 0));
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 8, 8);
    // The letters are half the button's height but at most 18 pixels, so buttons 36 and 40 high
    // get the same size.
    writeMailText(painter, word, body, std::min(18, size.height() / 2), Qt::white);
  };
}

Drawing mailArrow(bool up, MailFace face) {
  return [=](QPainter& painter, QSize size) {
    mailButton(QString(), kBlue, face)(painter, size);
    const qreal w = size.width(), h = size.height();
    QPolygonF tip;
    if (up) {
      tip << QPointF(w / 2, h * 0.2) << QPointF(w * 0.8, h * 0.7) << QPointF(w * 0.2, h * 0.7);
    } else {
      // The upward tip mirrored top to bottom: 0.2 becomes 0.8 and 0.7 becomes 0.3. Change both
      // together.
      tip << QPointF(w / 2, h * 0.8) << QPointF(w * 0.8, h * 0.3) << QPointF(w * 0.2, h * 0.3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(tip);
  };
}

Drawing mailMessageBox(const QString& text) {
  return [=](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kInk);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 14, 14);
    drawEnvelope(painter, QRectF(16, 18, 54, 36));
    // The text keeps to the right of the envelope and above y = 74, which leaves the lower part of
    // the 140-high boxes empty.
    writeMailText(painter, text, QRectF(76, 10, size.width() - 86, 64), 17, kInk);
  };
}

std::vector<ArtItem> emailArt() {
  const QSize big(110, 40), small(80, 36), wide(104, 36), arrowSize(40, 36), stop(70, 40),
      printer(44, 38);
  const QString read = QStringLiteral("Lire"), send = QStringLiteral("Écrire");
  auto pcx = [](unsigned id, QSize size, Drawing draw) {
    return pictureResource(kModule, id, size, PictureFile::Pcx, std::move(draw));
  };
  // A pressed face has the number after its normal one, and a disabled face the next. The two
  // bitmaps at the end differ: 130 is the empty mailbox and 129 the pressed one with mail. Number
  // 130 occurs twice, told apart by the file format.
  return {
      pcx(2500, QSize(420, 420), drawMailboxBackground),
      pcx(2561, QSize(200, 52), panel(QStringLiteral("Mon courrier"))),
      pcx(2560, QSize(200, 52), panel(QStringLiteral("Écrire à qui ?"))),
      pcx(2530, big, mailButton(read, kGreen, MailFace::Up)),
      pcx(2531, big, mailButton(read, kGreen, MailFace::Down)),
      pcx(2220, big, mailButton(send, kBlue, MailFace::Up)),
      pcx(2221, big, mailButton(send, kBlue, MailFace::Down)),
      pcx(2510, arrowSize, mailArrow(true, MailFace::Up)),
      pcx(2511, arrowSize, mailArrow(true, MailFace::Down)),
      pcx(2512, arrowSize, mailArrow(true, MailFace::Disabled)),
      pcx(2520, arrowSize, mailArrow(false, MailFace::Up)),
      pcx(2521, arrowSize, mailArrow(false, MailFace::Down)),
      pcx(2522, arrowSize, mailArrow(false, MailFace::Disabled)),
      pcx(1200, stop, mailButton(QStringLiteral("Stop"), kRed, MailFace::Up)),
      pcx(1201, stop, mailButton(QStringLiteral("Stop"), kRed, MailFace::Down)),
      pcx(2050, small, mailButton(QStringLiteral("OK"), kGreen, MailFace::Up)),
      pcx(2051, small, mailButton(QStringLiteral("OK"), kGreen, MailFace::Down)),
      pcx(2052, small, mailButton(QStringLiteral("OK"), kGreen, MailFace::Disabled)),
      pcx(2501, QSize(420, 420), drawLetterBackground),
      pcx(2550, wide, mailButton(QStringLiteral("Répondre"), kGreen, MailFace::Up)),
      pcx(2551, wide, mailButton(QStringLiteral("Répondre"), kGreen, MailFace::Down)),
      pcx(2552, wide, mailButton(QStringLiteral("Répondre"), kGreen, MailFace::Disabled)),
      pcx(2080, wide, mailButton(QStringLiteral("Envoyer"), kGreen, MailFace::Up)),
      pcx(2081, wide, mailButton(QStringLiteral("Envoyer"), kGreen, MailFace::Down)),
      pcx(9050, printer, printerButton(MailFace::Up)),
      pcx(9051, printer, printerButton(MailFace::Down)),
      pcx(1088, small, mailButton(QStringLiteral("Oui"), kGreen, MailFace::Up)),
      pcx(1089, small, mailButton(QStringLiteral("Oui"), kGreen, MailFace::Down)),
      pcx(1098, small, mailButton(QStringLiteral("Non"), kRed, MailFace::Up)),
      pcx(1099, small, mailButton(QStringLiteral("Non"), kRed, MailFace::Down)),
      pcx(1094, QSize(290, 140),
          mailMessageBox(QStringLiteral("Veux-tu supprimer\nce courrier ?"))),
      pcx(2527, QSize(290, 140), mailMessageBox(QStringLiteral("Veux-tu envoyer\nce courrier ?"))),
      pcx(1095, QSize(260, 90),
          mailMessageBox(QStringLiteral("Ton courrier part.\nAttends un peu..."))),
      pcx(130, QSize(64, 64), deskMailbox(false, false)),
      pcx(131, QSize(64, 64), deskMailbox(false, true)),
      pcx(140, QSize(64, 64), deskMailbox(true, false)),
      pcx(141, QSize(64, 64), deskMailbox(true, true)),
      pictureResource(kModule, 130, QSize(48, 48), PictureFile::Bitmap, deskMailbox(false, false)),
      pictureResource(kModule, 129, QSize(48, 48), PictureFile::Bitmap, deskMailbox(true, true)),
  };
}

}  // namespace artgen
