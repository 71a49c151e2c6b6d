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

// Text as a filled outline (the same pixels on every run with the same font file).
void writeText(QPainter& painter, const QString& text, QRectF box, int pixels, const QColor& ink,
               bool bold = true) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  const QStringList lines = text.split(u'\n');
  const qreal lineHeight = pixels * 1.2;
  qreal y = box.center().y() - lineHeight * (lines.size() - 1) / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  for (const QString& line : lines) {
    QPainterPath path;
    path.addText(0, 0, font, line);
    path.translate(QPointF(box.center().x(), y) - path.boundingRect().center());
    painter.drawPath(path);
    y += lineHeight;
  }
}

// An envelope in a rectangle.
void drawEnvelope(QPainter& painter, QRectF box) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.drawLine(box.topLeft(), box.center());
  painter.drawLine(box.topRight(), box.center());
}

// A rounded button face: up, down (darker, shifted) or disabled (grey).
enum class Face { Up, Down, Disabled };

Drawing button(const QString& word, QColor colour, Face face) {
  return [=](QPainter& painter, QSize size) {
    const QColor fill = face == Face::Disabled ? kGrey
                        : face == Face::Down   ? colour.darker(130)
                                               : colour;
    const QRectF body = QRectF(QPointF(1, 1), size - QSize(3, 3))
                            .translated(face == Face::Down ? QPointF(1, 1) : QPointF(0, 0));
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 8, 8);
    writeText(painter, word, body, std::min(18, size.height() / 2), Qt::white);
  };
}

// An arrow button pointing up or down.
Drawing arrow(bool up, Face face) {
  return [=](QPainter& painter, QSize size) {
    button(QString(), kBlue, face)(painter, size);
    const qreal w = size.width(), h = size.height();
    QPolygonF tip;
    if (up) {
      tip << QPointF(w / 2, h * 0.2) << QPointF(w * 0.8, h * 0.7) << QPointF(w * 0.2, h * 0.7);
    } else {
      tip << QPointF(w / 2, h * 0.8) << QPointF(w * 0.8, h * 0.3) << QPointF(w * 0.2, h * 0.3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(tip);
  };
}

// The printer button.
Drawing printerButton(Face face) {
  return [=](QPainter& painter, QSize size) {
    button(QString(), kGrey.darker(face == Face::Down ? 140 : 110), Face::Up)(painter, size);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(size.width() * 0.3, 5, size.width() * 0.4, size.height() * 0.35));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRect(QRectF(6, size.height() * 0.45, size.width() - 12, size.height() * 0.4));
  };
}

// A picture box with a question or a message and a letter.
Drawing messageBox(const QString& text) {
  return [=](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kInk);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 14, 14);
    drawEnvelope(painter, QRectF(16, 18, 54, 36));
    writeText(painter, text, QRectF(76, 10, size.width() - 86, 64), 17, kInk);
  };
}

// The mailbox window: a night-blue board with a title and room for the grid and buttons.
void drawMailboxBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
  painter.setPen(QPen(kInk, 3));
  painter.setBrush(kNight);
  painter.drawRoundedRect(QRectF(160, 124, 250, 282), 12, 12);
  drawEnvelope(painter, QRectF(30, 30, 120, 80));
  writeText(painter, QString::fromUtf8("Ma boîte\naux lettres"), QRectF(20, 112, 140, 44), 16,
            kInk);
}

Drawing panel(const QString& title) {
  return [=](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 10, 10);
    writeText(painter, title, QRectF(0, 0, size.width(), size.height()), 20, kInk);
  };
}

// The reading and writing window: a sheet of letter paper with the header area and the text
// box's place.
void drawLetterBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(kPaper);
  painter.drawRoundedRect(QRectF(20, 20, size.width() - 40, 100), 10, 10);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(34, 129, 225, 225));
}

// The mailbox on the desk and on the adults' page.
Drawing deskMailbox(bool mail, bool pressed) {
  return [=](QPainter& painter, QSize size) {
    const qreal w = size.width(), h = size.height();
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(QColor(120, 80, 40));
    painter.drawRect(QRectF(w * 0.45, h * 0.5, w * 0.1, h * 0.48));
    painter.setBrush(pressed ? kBlue.darker(130) : kBlue);
    painter.drawRoundedRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.4), 8, 8);
    if (mail) drawEnvelope(painter, QRectF(w * 0.25, h * 0.02, w * 0.4, h * 0.22));
    painter.setBrush(mail ? kRed : kGrey);
    painter.drawRect(QRectF(w * 0.78, mail ? h * 0.02 : h * 0.2, w * 0.06, h * 0.22));
  };
}

}  // namespace

std::vector<ArtItem> emailArt() {
  const QSize big(110, 40), small(80, 36), wide(104, 36), arrowSize(40, 36), stop(70, 40),
      printer(44, 38);
  const QString read = QStringLiteral("Lire"), send = QStringLiteral("Écrire");
  auto pcx = [](unsigned id, QSize size, Drawing draw) {
    return pictureResource(kModule, id, size, PictureFile::Pcx, std::move(draw));
  };
  return {
      pcx(2500, QSize(420, 420), drawMailboxBackground),
      pcx(2561, QSize(200, 52), panel(QStringLiteral("Mon courrier"))),
      pcx(2560, QSize(200, 52), panel(QStringLiteral("Écrire à qui ?"))),
      pcx(2530, big, button(read, kGreen, Face::Up)),
      pcx(2531, big, button(read, kGreen, Face::Down)),
      pcx(2220, big, button(send, kBlue, Face::Up)),
      pcx(2221, big, button(send, kBlue, Face::Down)),
      pcx(2510, arrowSize, arrow(true, Face::Up)),
      pcx(2511, arrowSize, arrow(true, Face::Down)),
      pcx(2512, arrowSize, arrow(true, Face::Disabled)),
      pcx(2520, arrowSize, arrow(false, Face::Up)),
      pcx(2521, arrowSize, arrow(false, Face::Down)),
      pcx(2522, arrowSize, arrow(false, Face::Disabled)),
      pcx(1200, stop, button(QStringLiteral("Stop"), kRed, Face::Up)),
      pcx(1201, stop, button(QStringLiteral("Stop"), kRed, Face::Down)),
      pcx(2050, small, button(QStringLiteral("OK"), kGreen, Face::Up)),
      pcx(2051, small, button(QStringLiteral("OK"), kGreen, Face::Down)),
      pcx(2052, small, button(QStringLiteral("OK"), kGreen, Face::Disabled)),
      pcx(2501, QSize(294, 410), drawLetterBackground),
      pcx(2550, wide, button(QStringLiteral("Répondre"), kGreen, Face::Up)),
      pcx(2551, wide, button(QStringLiteral("Répondre"), kGreen, Face::Down)),
      pcx(2552, wide, button(QStringLiteral("Répondre"), kGreen, Face::Disabled)),
      pcx(2080, wide, button(QStringLiteral("Envoyer"), kGreen, Face::Up)),
      pcx(2081, wide, button(QStringLiteral("Envoyer"), kGreen, Face::Down)),
      pcx(9050, printer, printerButton(Face::Up)),
      pcx(9051, printer, printerButton(Face::Down)),
      pcx(1088, small, button(QStringLiteral("Oui"), kGreen, Face::Up)),
      pcx(1089, small, button(QStringLiteral("Oui"), kGreen, Face::Down)),
      pcx(1098, small, button(QStringLiteral("Non"), kRed, Face::Up)),
      pcx(1099, small, button(QStringLiteral("Non"), kRed, Face::Down)),
      pcx(1094, QSize(290, 140), messageBox(QStringLiteral("Veux-tu supprimer\nce courrier ?"))),
      pcx(2527, QSize(290, 140), messageBox(QStringLiteral("Veux-tu envoyer\nce courrier ?"))),
      pcx(1095, QSize(260, 90),
          messageBox(QStringLiteral("Ton courrier part.\nAttends un peu..."))),
      pcx(130, QSize(64, 64), deskMailbox(false, false)),
      pcx(131, QSize(64, 64), deskMailbox(false, true)),
      pcx(140, QSize(64, 64), deskMailbox(true, false)),
      pcx(141, QSize(64, 64), deskMailbox(true, true)),
      pictureResource(kModule, 130, QSize(48, 48), PictureFile::Bitmap, deskMailbox(false, false)),
      pictureResource(kModule, 129, QSize(48, 48), PictureFile::Bitmap, deskMailbox(true, true)),
  };
}

}  // namespace artgen
