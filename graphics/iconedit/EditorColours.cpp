/*
 * Colour values become indices of the edited picture's colour table here, and pixels become colour
 * values again. IndexOf makes the decision: a palette-index value passes through unchanged, while
 * other values are matched by red, green and blue against a local copy of the table. ToQColor
 * shows a colour through that same choice, so what is shown agrees with what would be drawn. The
 * picture itself is only read.
 */
#include "EditorColours.h"

#include <vector>

#include "ColorMatcher.h"

namespace jv::iconedit {
namespace {

// The lowest byte is red, the reverse of QRgb's order: PALETTERGB(255, 222, 107) is 0x026BDEFF,
// whose last byte 0xFF is the 255.
int Red(ColorRef c) {
  return int(c & 0xFF);
}
int Green(ColorRef c) {
  return int(c >> 8 & 0xFF);
}
int Blue(ColorRef c) {
  return int(c >> 16 & 0xFF);
}
bool IsPaletteIndex(ColorRef c) {
  return (c >> 24) == 0x01;
}

}  // namespace

const std::array<ColorRef, kSwatchCount>& Swatches() {
  static const std::array<ColorRef, kSwatchCount> swatches = {
      PALETTERGB(255, 222, 107), PALETTERGB(237, 186, 96),  PALETTERGB(214, 129, 52),
      PALETTERGB(189, 170, 92),  PALETTERGB(122, 87, 30),   PALETTERGB(68, 26, 10),
      PALETTERGB(252, 166, 4),   PALETTERGB(213, 89, 0),    PALETTERGB(158, 46, 0),
      PALETTERGB(253, 250, 170), PALETTERGB(255, 255, 0),   PALETTERGB(239, 209, 12),
      PALETTERGB(251, 108, 0),   PALETTERGB(252, 0, 15),    PALETTERGB(163, 9, 7),
      PALETTERGB(228, 201, 173), PALETTERGB(254, 101, 101), PALETTERGB(192, 74, 110),
      PALETTERGB(238, 96, 211),  PALETTERGB(217, 60, 222),  PALETTERGB(128, 0, 128),
      PALETTERGB(180, 66, 255),  PALETTERGB(124, 14, 243),  PALETTERGB(82, 37, 191),
      PALETTERGB(189, 236, 243), PALETTERGB(109, 209, 216), PALETTERGB(0, 202, 213),
      PALETTERGB(20, 148, 255),  PALETTERGB(0, 123, 237),   PALETTERGB(0, 94, 182),
      PALETTERGB(48, 235, 25),   PALETTERGB(56, 161, 0),    PALETTERGB(22, 84, 33),
      PALETTERGB(21, 130, 192),  PALETTERGB(28, 59, 210),   PALETTERGB(26, 23, 123),
      PALETTERGB(255, 248, 248), PALETTERGB(221, 212, 209), PALETTERGB(186, 189, 179),
      PALETTERGB(159, 158, 175), PALETTERGB(150, 137, 138), PALETTERGB(121, 126, 110),
      PALETTERGB(103, 90, 101),  PALETTERGB(75, 85, 72),    PALETTERGB(68, 69, 53),
      PALETTERGB(37, 52, 38),    PALETTERGB(34, 37, 39),    PALETTERGB(0, 0, 0),
  };
  return swatches;
}

uchar IndexOf(const QImage& picture, ColorRef colour) {
  // The index is returned as it stands even when the table is shorter, which is why ToQColor
  // compares it with the colour count.
  if (IsPaletteIndex(colour)) return uchar(colour & 0xFF);
  const QList<QRgb> colours = picture.colorTable();
  std::vector<Rgb> table(colours.begin(), colours.end());
  // The transparent entry never matches a drawing colour: it becomes a copy of the first
  // other entry, which the lower index of entry 0 wins on a tie.
  if (table.size() > size_t(kTransparentIndex)) table[kTransparentIndex] = table[0];
  return uchar(nearestColorIndex(table, makeRgb(Red(colour), Green(colour), Blue(colour))));
}

// `pixel` must lie inside the picture. A pixel of index 10 yields that entry's ordinary colour, so
// drawing with the answer takes another index and not transparency.
ColorRef PaletteRelativeColourAt(const QImage& picture, QPoint pixel) {
  const QRgb rgb = picture.color(picture.pixelIndex(pixel));
  return PALETTERGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QColor ToQColor(ColorRef colour, const QImage& picture) {
  if (picture.colorCount() == 0) return QColor(Red(colour), Green(colour), Blue(colour));
  const int index = IndexOf(picture, colour);
  return index < picture.colorCount() ? QColor(picture.color(index)) : QColor(Qt::black);
}

}  // namespace jv::iconedit
