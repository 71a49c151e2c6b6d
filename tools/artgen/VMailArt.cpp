/*
 * Lists the voice-mail module's pictures and sounds by resource id. Small functions paint the
 * telephone, the panes, the banners and the counter's parts; those that need a parameter return a
 * Drawing that carries it. vmailArt pairs them with ids and sizes, takes the worded buttons and
 * arrows from the e-mail art, and adds the sounds. Sizes and colours are chosen to fit together:
 * the panes fill the window beside its title column, and the corners of panes and banners take the
 * colour of what lies around them.
 */
#include "VMailArt.h"

#include "EmailArt.h"
#include "PictureArt.h"
#include "SoundArt.h"

namespace artgen {
namespace {

const std::string kModule = "JVVMail";
const QColor kBoard(112, 160, 208);
const QColor kPaper(255, 246, 213);
const QColor kInk(31, 60, 136);
const QColor kRed(214, 64, 64);
const QColor kGreen(60, 160, 90);
const QColor kBlue(51, 120, 220);
const QColor kOrange(235, 140, 40);
const QColor kCounter(40, 40, 60);  // behind the counter's digits
const QColor kBlack(30, 30, 30);
const QColor kDigitInk(255, 210, 63);

// A telephone: a body, the handset across its top and a round dial.
void drawPhone(QPainter& painter, QRectF box, const QColor& body) {
  // The parts are shares of the box, so one drawing serves the window and the small page buttons.
  // In the window's box of 100 × 80 at (22, 24) the body spans x 32 to 112 and y 52 to 100, the
  // handset y 32 to 48.
  const qreal w = box.width(), h = box.height();
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(body);
  painter.drawRoundedRect(QRectF(box.left() + w * 0.1, box.top() + h * 0.35, w * 0.8, h * 0.6), 8,
                          8);
  painter.setBrush(kBlack);
  painter.drawRoundedRect(QRectF(box.left(), box.top() + h * 0.1, w, h * 0.2), 6, 6);
  painter.setBrush(Qt::white);
  // Both sides come from the width, so the dial stays a circle in a box that is not square.
  painter.drawEllipse(QRectF(box.left() + w * 0.32, box.top() + h * 0.45, w * 0.36, w * 0.36));
}

// A board with a title under a telephone, the room of the panes on its right.
void drawWindowBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
  drawPhone(painter, QRectF(22, 24, 100, 80), kRed);
  // The window is 434 wide and a pane 290, which leaves this column of 144; the telephone's box
  // from x 22 to 122 is centred in it.
  writeMailText(painter, QString::fromUtf8("Mon\ntéléphone"), QRectF(0, 104, 144, 44), 16, kInk);
}

// A pane: a sheet of paper; `extra` draws what the pane shows on it.
Drawing pane(std::function<void(QPainter&)> extra) {
  return [=](QPainter& painter, QSize size) {
    // The board's colour fills the corners outside the rounded sheet, so they match the window
    // around the pane.
    painter.fillRect(QRect(QPoint(0, 0), size), kBoard);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(6, 6, size.width() - 12, size.height() - 12), 12, 12);
    // The blank sheet comes from pane({}), whose `extra` is empty; calling an empty std::function
    // would throw.
    if (extra) extra(painter);
  };
}

Drawing banner(const QString& title) {
  return [=](QPainter& painter, QSize size) {
    // The corners outside the rounded frame take the paper's colour, so the banner merges with a
    // pane's sheet.
    painter.fillRect(QRect(QPoint(0, 0), size), kPaper);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 10, 10);
    writeMailText(painter, title, QRectF(0, 0, size.width(), size.height()), 17, kInk);
  };
}

// The place of the sender's picture and of the name below it.
void drawPlayerPlaces(QPainter& painter) {
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(Qt::white);
  // Both boxes are centred on x 144 (116 + 28 and 76 + 68), within a pixel or so of the middle of
  // a 290 wide pane.
  painter.drawRect(QRectF(116, 132, 56, 56));
  painter.drawRoundedRect(QRectF(76, 195, 136, 26), 6, 6);
}

// The ten digits, 26 × 44 each, light on the counter's dark; the one is a plain stroke at
// x 9 to 17 of its cell, which the counter also draws alone before the units of 10 to 19.
void drawDigits(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kCounter);
  for (int digit = 0; digit < 10; ++digit) {
    // A digit's cell starts at 26 times its value, so 7 is at x 182, and the ten cells exactly
    // fill the 260 of picture 2070.
    const QRectF cell(26 * digit, 0, 26, 44);
    if (digit == 1) {
      // Filled as a rectangle because a font's own 1 could stray outside x 9 to 17.
      painter.fillRect(QRectF(26 + 9, 5, 8, 34), kDigitInk);
      continue;
    }
    writeMailText(painter, QString::number(digit), cell, 34, kDigitInk);
  }
}

void drawCounterBox(QPainter& painter, QSize size) {
  // The same dark as behind the digits, so a digit's cell laid on it shows no edge.
  painter.fillRect(QRect(QPoint(0, 0), size), kCounter);
}

void drawSlash(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kPaper);
  writeMailText(painter, QStringLiteral("/"), QRectF(0, 0, size.width(), size.height()), 34, kInk);
}

// The telephone on the adults' page.
Drawing pageButton(bool current) {
  return [=](QPainter& painter, QSize size) {
    // The background alone tells the current page's button (picture 130) from the other look
    // (picture 132).
    painter.fillRect(QRect(QPoint(0, 0), size), current ? kOrange : kBoard);
    drawPhone(painter, QRectF(6, 8, size.width() - 12, size.height() - 14), kRed);
  };
}

}  // namespace

std::vector<ArtItem> vmailArt() {
  const QSize mode(90, 36), small(80, 36), arrowSize(40, 36), stop(70, 40), wide(100, 36);
  auto pcx = [](unsigned id, QSize size, Drawing draw) {
    return pictureResource(kModule, id, size, PictureFile::Pcx, std::move(draw));
  };
  // Gives the three looks of a button ids in a row: up, down, disabled. The worded buttons listed
  // one by one below have the first two looks.
  auto faces = [&](unsigned id, QSize size, const QString& word, QColor colour) {
    return std::vector<ArtItem>{pcx(id, size, mailButton(word, colour, MailFace::Up)),
                                pcx(id + 1, size, mailButton(word, colour, MailFace::Down)),
                                pcx(id + 2, size, mailButton(word, colour, MailFace::Disabled))};
  };
  std::vector<ArtItem> art = {
      pcx(2001, QSize(434, 420), drawWindowBackground),
      pcx(2200, QSize(290, 420), pane({})),
      pcx(2100, QSize(290, 420), pane(drawPlayerPlaces)),
      pcx(2000, QSize(290, 420), pane([](QPainter& painter) {
            // The same frame as in drawPlayerPlaces, without the name's box below; move both
            // together to keep the picture in one place across the panes.
            painter.setPen(QPen(kInk, 2));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(116, 132, 56, 56));
          })),
      pcx(2210, QSize(194, 60), banner(QStringLiteral("Qui veux-tu\nappeler ?"))),
      pcx(2110, QSize(194, 60), banner(QStringLiteral("Mes messages"))),
      pcx(2010, QSize(194, 60), banner(QString::fromUtf8("Mon message\nd'accueil"))),
      pcx(2060, QSize(62, 50), drawCounterBox),
      pcx(2061, QSize(71, 50), drawSlash),
      pcx(2070, QSize(260, 44), drawDigits),
      pcx(1200, stop, mailButton(QStringLiteral("Stop"), kRed, MailFace::Up)),
      pcx(1201, stop, mailButton(QStringLiteral("Stop"), kRed, MailFace::Down)),
      pcx(2220, mode, mailButton(QStringLiteral("Appeler"), kBlue, MailFace::Up)),
      pcx(2221, mode, mailButton(QStringLiteral("Appeler"), kBlue, MailFace::Down)),
      pcx(2120, mode, mailButton(QString::fromUtf8("Écouter"), kGreen, MailFace::Up)),
      pcx(2121, mode, mailButton(QString::fromUtf8("Écouter"), kGreen, MailFace::Down)),
      pcx(2020, mode, mailButton(QStringLiteral("Accueil"), kOrange, MailFace::Up)),
      pcx(2021, mode, mailButton(QStringLiteral("Accueil"), kOrange, MailFace::Down)),
      pcx(1088, small, mailButton(QStringLiteral("Oui"), kGreen, MailFace::Up)),
      pcx(1089, small, mailButton(QStringLiteral("Oui"), kGreen, MailFace::Down)),
      pcx(1098, small, mailButton(QStringLiteral("Non"), kRed, MailFace::Up)),
      pcx(1099, small, mailButton(QStringLiteral("Non"), kRed, MailFace::Down)),
      pcx(2038, QSize(330, 150),
          mailMessageBox(QString::fromUtf8("Veux-tu supprimer\nles messages\nécoutés ?"))),
      pictureResource(kModule, 132, QSize(48, 48), PictureFile::Bitmap, pageButton(false)),
      pictureResource(kModule, 130, QSize(48, 48), PictureFile::Bitmap, pageButton(true)),
      waveResource(kModule, 3000, greetingTune),
      waveResource(kModule, 3001, chime),
      waveResource(kModule, 3002, ringTone),
  };
  // Ids 2510 to 2512 hold the arrow up and 2520 to 2522 the arrow down, in the same order of looks
  // as `faces`.
  for (unsigned id : {2510u, 2520u}) {
    const bool up = id == 2510;
    art.push_back(pcx(id, arrowSize, mailArrow(up, MailFace::Up)));
    art.push_back(pcx(id + 1, arrowSize, mailArrow(up, MailFace::Down)));
    art.push_back(pcx(id + 2, arrowSize, mailArrow(up, MailFace::Disabled)));
  }
  // The braced list keeps the four sets alive through the loop, but its elements are const, so
  // insert copies the items. A set reaches from its id to id + 2: the one at 2030 ends at 2032,
  // clear of the question box at 2038.
  for (auto&& set : {faces(2050, small, QStringLiteral("OK"), kGreen),
                     faces(2030, mode, QStringLiteral("Jouer"), kGreen),
                     faces(2130, mode, QStringLiteral("Suivant"), kBlue),
                     faces(2040, wide, QStringLiteral("Enregistrer"), kRed)}) {
    art.insert(art.end(), set.begin(), set.end());
  }
  return art;
}

}  // namespace artgen
