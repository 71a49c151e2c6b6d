/*
 * Builds the icon editor's resources: the background, the tool buttons, the cursors and the
 * ready-made children's pictures. Each tool is drawn once about its own centre, and DrawTool
 * places that drawing on both button faces and on a cursor. The children's pictures combine a set
 * of subjects with a set of colour schemes, chosen by the picture's number. The small helpers for
 * heads, eyes and smiles leave their pen and brush set on the painter, so the order of calls
 * inside a subject matters.
 */
#include "IconEditorArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtEndian>
#include <array>
#include <cmath>

#include "PictureArt.h"

namespace artgen {
namespace {

const std::string kModule = "JVIcnEdt";
const QColor kOutline(40, 30, 20);

// ---- The background ----------------------------------------------------------------------

void DrawBackground(QPainter& p, QSize size) {
  // A warm wooden bench with planks.
  p.fillRect(QRect(QPoint(0, 0), size), QColor(222, 184, 135));
  p.setPen(QPen(QColor(190, 150, 100), 1));
  for (int y = 40; y < size.height(); y += 56) p.drawLine(0, y, size.width(), y);
  for (int x = 0; x < size.width(); x += 3) {
    // Both conditions hold only at multiples of 33, so the upright grain lines stand at 0, 33, 66
    // and so on.
    if ((x * 7) % 11 == 0) p.drawLine(x, 0, x, size.height());
  }
  // The crayon rack behind the colour palette, with crayon tips peeking out at the top.
  p.setPen(QPen(kOutline, 2));
  p.setBrush(QColor(120, 70, 40));
  p.drawRoundedRect(QRectF(12, 8, 71, 330), 8, 8);
  // The dark frame behind the grid, and a ruler under it.
  p.setBrush(QColor(60, 60, 90));
  p.drawRoundedRect(QRectF(92, 44, 264, 259), 10, 10);
  p.setBrush(QColor(250, 230, 120));
  p.drawRect(QRectF(110, 8, 228, 28));
  p.setPen(QPen(kOutline, 1));
  // Every fourth mark is long: 116, 148 and 180 each leave 20 when divided by 32.
  for (int x = 116; x < 336; x += 8) p.drawLine(x, 8, x, x % 32 == 20 ? 24 : 18);
  // The tool board, its pegs on the side.
  p.setPen(QPen(kOutline, 2));
  p.setBrush(QColor(100, 160, 90));
  p.drawRoundedRect(QRectF(368, 102, 74, 202), 8, 8);
  p.setBrush(QColor(250, 250, 250));
  for (int y = 120; y < 300; y += 36) p.drawEllipse(QPointF(372, y), 2, 2);
  // The preview's picture frame, gold, with a nail above.
  p.setBrush(QColor(230, 170, 40));
  p.drawRect(QRectF(374, 15, 64, 64));
  p.setBrush(Qt::white);
  // The white square sits 7 pixels inside the gold one, which leaves the frame's border.
  p.drawRect(QRectF(381, 22, 50, 50));
  p.setBrush(QColor(90, 90, 90));
  p.drawEllipse(QPointF(406, 8), 3, 3);
  // Three crayons on the bench at the bottom right.
  const std::array<QColor, 3> crayons = {QColor(230, 50, 50), QColor(40, 120, 230),
                                         QColor(250, 200, 0)};
  for (int i = 0; i < 3; ++i) {
    // Each crayon lies 9 pixels lower and 4 further right than the one before; the last ends at
    // row 336, inside the 340-row background.
    const double y = 312 + i * 9;
    p.setBrush(crayons[size_t(i)]);
    p.drawRect(QRectF(372 + i * 4, y, 56, 6));
    p.drawPolygon(QPolygonF(
        {QPointF(428 + i * 4, y), QPointF(438 + i * 4, y + 3), QPointF(428 + i * 4, y + 6)}));
  }
}

// ---- The tools' pictures -----------------------------------------------------------------

void DrawPencil(QPainter& p) {
  // The tools are drawn around (0, 0) and set only brushes; the outline pen comes from DrawTool.
  // The pencil points straight down, with its tip at (0, 14), until DrawTool turns it.
  p.setBrush(QColor(255, 200, 0));
  p.drawRect(QRectF(-4, -12, 8, 18));
  p.setBrush(QColor(240, 120, 150));
  p.drawRect(QRectF(-4, -15, 8, 3));
  p.setBrush(QColor(240, 210, 160));
  p.drawPolygon(QPolygonF({QPointF(-4, 6), QPointF(4, 6), QPointF(0, 14)}));
  p.setBrush(kOutline);
  p.drawPolygon(QPolygonF({QPointF(-1.5, 11), QPointF(1.5, 11), QPointF(0, 14)}));
}

void DrawPaintPot(QPainter& p) {
  p.setBrush(QColor(180, 180, 200));
  p.drawPolygon(QPolygonF({QPointF(-8, -4), QPointF(6, -10), QPointF(10, 2), QPointF(-4, 8)}));
  p.setBrush(QColor(40, 120, 230));
  p.drawEllipse(QPointF(-7, 1), 4, 5);
  // The falling drop is the pot's lowest point, and the cursor's hot spot is placed on it.
  p.drawEllipse(QPointF(-9, 10), 2, 3);
}

void DrawEraser(QPainter& p) {
  p.setBrush(QColor(250, 130, 160));
  p.drawRect(QRectF(-10, -5, 12, 10));
  p.setBrush(QColor(90, 150, 240));
  p.drawRect(QRectF(2, -5, 8, 10));
}

void DrawHand(QPainter& p) {
  p.setBrush(QColor(255, 210, 170));
  // Four fingers of 3.5 make up the palm's width of 14. The palm is drawn after them and covers
  // their lower ends.
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(-7 + i * 3.5, -11, 3.5, 11), 1.5, 1.5);
  p.drawRoundedRect(QRectF(-7, -3, 14, 12), 4, 4);
  p.drawRoundedRect(QRectF(-11, -2, 5, 8), 2, 2);
}

void DrawDropper(QPainter& p) {
  p.setBrush(QColor(200, 230, 250));
  p.drawRect(QRectF(-2.5, -6, 5, 14));
  p.setBrush(QColor(220, 40, 40));
  p.drawRoundedRect(QRectF(-4, -14, 8, 8), 3, 3);
  // The nozzle ends at (0, 13), the point that the dropper's cursor hot spot follows.
  p.drawRect(QRectF(-1, 8, 2, 5));
}

// A tool's drawing, about its centre, turned by its angle.
struct ToolDrawing {
  // A plain function pointer keeps the struct usable in constants and cheap to copy into the
  // drawing functions below.
  void (*draw)(QPainter&);
  double angle;
};
constexpr ToolDrawing kPencil{DrawPencil, 45}, kPaintPot{DrawPaintPot, 0}, kEraser{DrawEraser, -30},
    kHand{DrawHand, 0}, kDropper{DrawDropper, 45};

// Painter steps act on a point in reverse order: the tool is turned about its own centre, then
// scaled, then moved to `at`. The pen is set after scaling, so its line grows with the tool. Save
// and restore keep the caller's coordinates, pen and brush intact.
void DrawTool(QPainter& p, const ToolDrawing& tool, QPointF at, double scale) {
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  p.rotate(tool.angle);
  p.setPen(QPen(kOutline, 1));
  tool.draw(p);
  p.restore();
}

// A tool button: a rounded face, raised when up, sunken and lit when pressed.
Drawing ToolFace(const ToolDrawing& tool, bool pressed) {
  // The tool is captured as a copy, since the drawing runs after this function has returned.
  return [tool, pressed](QPainter& p, QSize size) {
    const QRectF face(1, 1, size.width() - 3, size.height() - 3);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(pressed ? QColor(255, 240, 150) : QColor(245, 245, 235));
    p.drawRoundedRect(face, 7, 7);
    p.setPen(QPen(pressed ? QColor(150, 130, 60) : Qt::white, 2));
    p.drawLine(QPointF(6, 3), QPointF(size.width() - 8, 3));
    // When pressed, the tool moves one pixel right and down: on a 54 by 36 button its centre goes
    // from (27, 18) to (28, 19).
    const QPointF centre = QPointF(size.width() / 2.0, size.height() / 2.0) +
                           (pressed ? QPointF(1, 1) : QPointF(0, 0));
    DrawTool(p, tool, centre, 1.0);
  };
}

// ---- The cursors -------------------------------------------------------------------------

// A cursor file of one 32-bit image with its hot spot.
std::vector<uint8_t> EncodeCursor(const QImage& image, QPoint hot) {
  // Straight, not premultiplied, alpha is what the file stores, and this format also makes it
  // valid to read the rows as QRgb below.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int w = argb.width(), h = argb.height();
  // Mask rows hold one bit per pixel and are padded to four bytes: 32 pixels take 4 bytes, 33 take
  // 8.
  const int maskStride = ((w + 31) / 32) * 4;
  const uint32_t imageBytes = uint32_t(40 + w * h * 4 + maskStride * h);
  // A 6-byte file header, a 16-byte directory entry, then the image. For 32 by 32 the image is 40
  // + 4096 + 128 = 4264 bytes. Zero filling covers the fields not written below and starts the
  // mask as fully opaque.
  std::vector<uint8_t> out(6 + 16 + imageBytes, 0);
  const auto put16 = [&out](size_t at, uint16_t v) { qToLittleEndian(v, out.data() + at); };
  const auto put32 = [&out](size_t at, uint32_t v) { qToLittleEndian(v, out.data() + at); };
  // Type 2 marks a cursor; in an icon file the two hot spot fields further down would have another
  // meaning.
  put16(2, 2);
  put16(4, 1);
  // The directory has one byte for each side, so pictures must not be larger than 256; 256 itself
  // wraps to 0, which the format reads as 256.
  out[6] = uint8_t(w);
  out[7] = uint8_t(h);
  put16(10, uint16_t(hot.x()));
  put16(12, uint16_t(hot.y()));
  put32(14, imageBytes);
  put32(18, 22);
  put32(22, 40);
  put32(26, uint32_t(w));
  // The height counts the colour rows and the mask rows together, hence twice the picture's.
  put32(30, uint32_t(2 * h));
  put16(34, 1);
  put16(36, 32);
  size_t at = 22 + 40;
  // Rows are stored bottom up, and each pixel as blue, green, red, alpha.
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out[at++] = uint8_t(qBlue(row[x]));
      out[at++] = uint8_t(qGreen(row[x]));
      out[at++] = uint8_t(qRed(row[x]));
      out[at++] = uint8_t(qAlpha(row[x]));
    }
  }
  for (int y = h - 1; y >= 0; --y, at += size_t(maskStride)) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets 0x20
      // in the row's second byte. Partly transparent pixels stay unmarked and rely on their alpha.
      if (qAlpha(row[x]) == 0) out[at + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  }
  return out;
}

// `at` is where the tool's centre goes and `hot` the pixel that acts; they are given separately,
// so moving or turning a tool means working out its hot spot again.
ArtItem CursorResource(unsigned id, const ToolDrawing& tool, QPointF at, QPoint hot) {
  return {kModule + "/CURSOR/" + std::to_string(id), [tool, at, hot](const std::string& file) {
            const QImage drawn = drawPicture(QSize(32, 32), [&](QPainter& p, QSize) {
              DrawTool(p, tool, at, 1.3);
              // The hot spot, marked so the adult sees where the tool acts.
              p.setPen(QPen(Qt::black, 1));
              p.drawPoint(hot);
            });
            writeBytes(file, EncodeCursor(drawn, hot));
          }};
}

// ---- The children's pictures -------------------------------------------------------------

struct Colours {
  // A subject need not use all three, but each uses at least one of them, so its pictures differ
  // from set to set.
  QColor fur, light, accent;
};
// There must be a set for every twelve pictures: the highest number, 83, picks index 6, the last
// one here.
const std::array<Colours, 7> kColourSets = {{
    {QColor(255, 200, 150), QColor(255, 235, 210), QColor(220, 60, 60)},
    {QColor(240, 160, 60), QColor(255, 230, 180), QColor(60, 120, 220)},
    {QColor(160, 110, 70), QColor(230, 200, 160), QColor(250, 200, 0)},
    {QColor(130, 200, 90), QColor(220, 250, 190), QColor(200, 60, 160)},
    {QColor(120, 170, 240), QColor(220, 235, 255), QColor(250, 120, 40)},
    {QColor(200, 200, 205), QColor(245, 245, 250), QColor(40, 170, 100)},
    {QColor(250, 170, 200), QColor(255, 230, 240), QColor(120, 60, 200)},
}};

// Leaves the painter without a pen, so shapes drawn next have no outline until one is set again.
// The pupils sit half a pixel right and down of the whites.
void Eyes(QPainter& p, QPointF left, QPointF right, double r) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(left, r, r);
  p.drawEllipse(right, r, r);
  p.setBrush(kOutline);
  p.drawEllipse(left + QPointF(0.5, 0.5), r / 2, r / 2);
  p.drawEllipse(right + QPointF(0.5, 0.5), r / 2, r / 2);
}

void Smile(QPainter& p, QRectF box) {
  p.setPen(QPen(kOutline, 2));
  p.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc runs from
  // 200 to 340 degrees, through the bottom of the box, so the mouth shows only in the box's lower
  // part.
  p.drawArc(box, 200 * 16, 140 * 16);
}

// Leaves the outline pen and its own fill set; callers change the brush before the next shape but
// may keep the pen.
void Head(QPainter& p, const QColor& fill, QPointF c, double rx, double ry) {
  p.setPen(QPen(kOutline, 2));
  p.setBrush(fill);
  p.drawEllipse(c, rx, ry);
}

// Twelve subjects: a girl, a boy, a cat, a dog, a bear, a rabbit, a mouse, a pig, a frog,
// a lion, a bird and a fish.
void DrawSubject(QPainter& p, int subject, const Colours& c) {
  // Positions are fixed for a 48 by 48 picture and do not scale. Shapes drawn later cover earlier
  // ones, which is how ears, hair and tails join a head or body.
  const QPointF centre(24, 26);
  switch (subject) {
    case 0:  // girl with pigtails and a bow
      p.setPen(QPen(kOutline, 2));
      p.setBrush(QColor(150, 80, 30));
      // Drawn before the head, which hides their inner edges.
      p.drawEllipse(QPointF(9, 28), 6, 8);
      p.drawEllipse(QPointF(39, 28), 6, 8);
      Head(p, QColor(255, 210, 170), centre, 15, 16);
      p.setBrush(QColor(150, 80, 30));
      p.drawChord(QRectF(9, 10, 30, 20), 20 * 16, 140 * 16);
      p.setBrush(c.accent);
      p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(16, 5), QPointF(16, 15)}));
      p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(32, 5), QPointF(32, 15)}));
      Eyes(p, QPointF(19, 26), QPointF(29, 26), 3);
      Smile(p, QRectF(17, 28, 14, 9));
      break;
    case 1:  // boy with a cap
      Head(p, QColor(240, 190, 150), centre, 15, 16);
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.accent);
      // The upper half of the ellipse, with its flat edge at y = 17; the peak then overlaps that
      // edge on the right.
      p.drawChord(QRectF(9, 6, 30, 22), 0, 180 * 16);
      p.drawRect(QRectF(24, 15, 16, 4));
      Eyes(p, QPointF(19, 26), QPointF(29, 26), 3);
      Smile(p, QRectF(17, 28, 14, 9));
      break;
    case 2:  // cat
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur);
      p.drawPolygon(QPolygonF({QPointF(10, 20), QPointF(12, 4), QPointF(22, 13)}));
      p.drawPolygon(QPolygonF({QPointF(38, 20), QPointF(36, 4), QPointF(26, 13)}));
      Head(p, c.fur, centre, 16, 15);
      Eyes(p, QPointF(18, 24), QPointF(30, 24), 3.5);
      // Eyes removed the pen, and the whiskers need a thin one. The loop mirrors them about x =
      // 24: the upper pair runs from 19 to 9 and from 29 to 39.
      p.setPen(QPen(kOutline, 1));
      for (int s : {-1, 1}) {
        p.drawLine(QPointF(24 + s * 5, 31), QPointF(24 + s * 15, 29));
        p.drawLine(QPointF(24 + s * 5, 32), QPointF(24 + s * 15, 34));
      }
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(24, 30), 2, 1.5);
      Smile(p, QRectF(19, 30, 10, 7));
      break;
    case 3:  // dog with floppy ears
      Head(p, c.fur, centre, 15, 15);
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur.darker(130));
      // Unlike the cat's, these ears come after the head and hang over its sides.
      p.drawEllipse(QPointF(9, 24), 5, 11);
      p.drawEllipse(QPointF(39, 24), 5, 11);
      p.setBrush(c.light);
      p.drawEllipse(QPointF(24, 32), 8, 6);
      Eyes(p, QPointF(19, 22), QPointF(29, 22), 3);
      // Nose and tongue follow Eyes with no pen set, so they have no outline.
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(24, 29), 3, 2);
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(24, 37), 2.5, 3);
      break;
    case 4:  // bear
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur);
      p.drawEllipse(QPointF(11, 12), 6, 6);
      p.drawEllipse(QPointF(37, 12), 6, 6);
      Head(p, c.fur, centre, 16, 15);
      p.setBrush(c.light);
      p.drawEllipse(QPointF(24, 32), 7, 5);
      Eyes(p, QPointF(18, 23), QPointF(30, 23), 3);
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(24, 30), 2.5, 2);
      Smile(p, QRectF(20, 30, 8, 6));
      break;
    case 5:  // rabbit
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.light);
      p.drawEllipse(QPointF(17, 9), 4, 10);
      p.drawEllipse(QPointF(31, 9), 4, 10);
      p.setBrush(c.accent.lighter(150));
      p.drawEllipse(QPointF(17, 9), 1.5, 6);
      p.drawEllipse(QPointF(31, 9), 1.5, 6);
      // Covers the lower ends of the ears and of their coloured insides, so it has to follow both.
      Head(p, c.light, QPointF(24, 30), 14, 13);
      Eyes(p, QPointF(19, 28), QPointF(29, 28), 3);
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(24, 34), 2, 1.5);
      Smile(p, QRectF(20, 33, 8, 6));
      break;
    case 6:  // mouse with round ears
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur);
      p.drawEllipse(QPointF(10, 14), 9, 9);
      p.drawEllipse(QPointF(38, 14), 9, 9);
      Head(p, c.fur, QPointF(24, 29), 13, 13);
      Eyes(p, QPointF(19, 27), QPointF(29, 27), 3);
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(24, 34), 2.5, 2);
      break;
    case 7:  // pig
      Head(p, QColor(250, 180, 190), centre, 16, 15);
      p.setPen(QPen(kOutline, 2));
      p.setBrush(QColor(250, 150, 170));
      p.drawPolygon(QPolygonF({QPointF(10, 16), QPointF(9, 5), QPointF(19, 12)}));
      p.drawPolygon(QPolygonF({QPointF(38, 16), QPointF(39, 5), QPointF(29, 12)}));
      p.drawEllipse(QPointF(24, 31), 7, 5);
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(21, 31), 1.5, 2);
      p.drawEllipse(QPointF(27, 31), 1.5, 2);
      Eyes(p, QPointF(18, 22), QPointF(30, 22), 3);
      p.setBrush(c.accent);
      // A collar across the chin, without an outline because Eyes came just before.
      p.drawRect(QRectF(14, 40, 20, 4));
      break;
    case 8:  // frog
      p.setPen(QPen(kOutline, 2));
      p.setBrush(QColor(110, 200, 80));
      p.drawEllipse(QPointF(15, 14), 7, 7);
      p.drawEllipse(QPointF(33, 14), 7, 7);
      Head(p, QColor(110, 200, 80), QPointF(24, 29), 18, 13);
      // Same centres as the two bumps above, so a green rim of the bump shows round each eye.
      Eyes(p, QPointF(15, 14), QPointF(33, 14), 4);
      Smile(p, QRectF(12, 22, 24, 14));
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(24, 42), 4, 2);
      break;
    case 9:  // lion with a mane
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur.darker(120));
      // Twelve circles 30 degrees apart on a radius of 16. Neighbours are about 8 pixels apart and
      // 12 wide, so they overlap into a closed mane; the head then covers their inner parts.
      for (int i = 0; i < 12; ++i) {
        const double a = M_PI * i / 6;
        p.drawEllipse(centre + QPointF(16 * std::cos(a), 16 * std::sin(a)), 6, 6);
      }
      Head(p, QColor(250, 210, 100), centre, 14, 14);
      Eyes(p, QPointF(19, 23), QPointF(29, 23), 3);
      p.setBrush(kOutline);
      p.drawEllipse(QPointF(24, 29), 2.5, 2);
      Smile(p, QRectF(19, 29, 10, 7));
      break;
    case 10:  // bird
      Head(p, c.accent.lighter(130), centre, 15, 15);
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.accent);
      // The crest's base lies at y = 11, the top of the head (26 - 15).
      p.drawPolygon(QPolygonF({QPointF(20, 11), QPointF(24, 2), QPointF(28, 11)}));
      p.setBrush(QColor(255, 190, 0));
      p.drawPolygon(QPolygonF({QPointF(19, 29), QPointF(29, 29), QPointF(24, 37)}));
      Eyes(p, QPointF(18, 22), QPointF(30, 22), 4);
      break;
    // Subject 11 arrives here, as would any number without a case of its own.
    default:  // fish
      p.setPen(QPen(kOutline, 2));
      p.setBrush(c.fur);
      p.drawPolygon(QPolygonF({QPointF(34, 24), QPointF(46, 14), QPointF(46, 36)}));
      p.drawEllipse(QPointF(21, 24), 17, 12);
      p.setBrush(c.accent);
      p.drawPolygon(QPolygonF({QPointF(16, 13), QPointF(24, 5), QPointF(28, 13)}));
      // Seen from the side, the fish shows one eye, so both positions are the same.
      Eyes(p, QPointF(12, 21), QPointF(12, 21), 3.5);
      Smile(p, QRectF(5, 24, 10, 6));
      p.setPen(QPen(QColor(120, 190, 255), 2));
      // Open circles, so the bubbles show the ground through them.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(6, 8), 3, 3);
      p.drawEllipse(QPointF(12, 3), 2, 2);
      break;
  }
}

constexpr unsigned kFirstKidPicture = 1700;
const QColor kPictureGround(255, 250, 235);
// Twelve subjects in seven colour sets. Raising this needs more sets in kColourSets, or the lookup
// runs past its end.
constexpr int kKidPictures = 84;
constexpr int kSubjects = 12;

}  // namespace

std::vector<ArtItem> iconEditorArt() {
  std::vector<ArtItem> art{
      pictureResource(kModule, 3500, QSize(458, 340), PictureFile::Pcx, DrawBackground)};
  // Up and pressed faces, in the order of the tools record: pencil, paint, eraser, hand,
  // eyedropper.
  const std::array<ToolDrawing, 5> tools = {kPencil, kPaintPot, kEraser, kHand, kDropper};
  for (size_t i = 0; i < tools.size(); ++i) {
    for (bool pressed : {false, true}) {
      // The tool's place in the array decides its numbers: the hand, at index 3, gets 3513 up and
      // 3514 pressed. Reordering the array would swap the buttons' pictures.
      art.push_back(pictureResource(kModule, unsigned(3507 + 2 * i + (pressed ? 1 : 0)),
                                    QSize(54, 36), PictureFile::Pcx, ToolFace(tools[i], pressed)));
    }
  }
  // The hot spot is the turned tip: 14 * 1.3 = 18.2 along the 45 degree diagonal is about 12.9
  // left and down of (16, 15), which gives (3, 28).
  art.push_back(CursorResource(142, kPencil, QPointF(16, 15), QPoint(3, 28)));
  art.push_back(CursorResource(144, kEraser, QPointF(16, 16), QPoint(16, 16)));
  art.push_back(CursorResource(145, kDropper, QPointF(17, 15), QPoint(4, 27)));
  art.push_back(CursorResource(146, kPaintPot, QPointF(18, 14), QPoint(6, 30)));
  art.push_back(CursorResource(147, kHand, QPointF(16, 17), QPoint(16, 16)));
  for (int n = 0; n < kKidPictures; ++n) {
    // Pictures run through all subjects in one colour set before the next set starts. Number 30
    // takes set 2 and subject 6, a mouse, and becomes resource 1730.
    const Colours colours = kColourSets[size_t(n / kSubjects)];
    art.push_back(pictureResource(kModule, kFirstKidPicture + unsigned(n), QSize(48, 48),
                                  PictureFile::Pcx, [n, colours](QPainter& p, QSize size) {
                                    // A picture is shown as it is on the selection tiles and in the
                                    // editor: its ground is a colour, never the transparent index.
                                    p.fillRect(QRect(QPoint(0, 0), size), kPictureGround);
                                    DrawSubject(p, n % kSubjects, colours);
                                  }));
  }
  return art;
}

}  // namespace artgen
