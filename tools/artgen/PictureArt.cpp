/*
 * Carries a picture from a drawing function to a file. pictureResource only packs the steps into
 * an item; when that item's function runs, drawPicture paints the canvas, reduceToDeskPalette
 * turns it into palette indices, and either encodePcx with writeBytes or CImage writes the file.
 * The BMP path also depends on the library's static palette, which is swapped for the length of
 * the write.
 */
#include "PictureArt.h"

#include <QPainterPath>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "CImage.h"
#include "ColorMatcher.h"
#include "DeskPalette.h"
#include "PcxWriter.h"

namespace artgen {
namespace {

// The library writes BMP files onto the desk palette; it gets ours for the while.
class DeskPaletteLoan {
 public:
  DeskPaletteLoan() : before_(CDDB::GetThePalette()) {
    desk_.Create(deskPalette());
    CDDB::SetStaticPalette(&desk_);
  }
  // The old pointer goes back before desk_ is destroyed, so the library is not left pointing at a
  // dead palette, even when the write throws.
  ~DeskPaletteLoan() { CDDB::SetStaticPalette(before_); }

 private:
  jv::Palette desk_;
  jv::Palette* before_;
};

}  // namespace

QPolygonF starPolygon(QPointF centre, double outer, double inner, int points) {
  QPolygonF star;
  for (int i = 0; i < 2 * points; ++i) {
    // Half a turn divided by the points, starting straight up: 5 points give 10 corners 36 degrees
    // apart, outer and inner in turn.
    const double angle = M_PI * i / points - M_PI / 2;
    const double radius = i % 2 ? inner : outer;
    star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  return star;
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open or write leaves the stream in error, so this one check after the flush covers
  // them all.
  if (!out.flush()) throw std::runtime_error("cannot write " + file);
}

QImage reduceToDeskPalette(const QImage& drawn) {
  const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
  std::vector<jv::Rgb> colors;
  for (const jv::PaletteEntry& e : deskPalette()) colors.push_back(jv::toRgb(e));
  // Opaque pixels never take the transparent entries: they become copies of entry 0, which
  // wins every tie.
  colors[kTransparentIndex] = colors[kTransparentTwin] = colors[0];
  jv::ColorMatcher matcher(colors);

  QImage indexed(argb.size(), QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const jv::PaletteEntry& e : deskPalette()) table.append(jv::toRgb(e));
  // The image gets the real palette; only the matcher works on the altered copy, and the indices
  // mean the same in both.
  indexed.setColorTable(table);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      out[x] = qAlpha(in[x]) < 128 ? uchar(kTransparentIndex) : matcher.nearest(in[x]);
    }
  }
  return indexed;
}

QImage drawPicture(QSize size, const Drawing& draw) {
  QImage canvas(size, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing, false);
  draw(painter, size);
  painter.end();
  return canvas;
}

void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, word);
  // Centres the outline's own bounds, not the baseline, so accents and descenders count towards
  // the height.
  path.translate(centre - path.boundingRect().center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(shadow);
  painter.drawPath(path.translated(1, 2));
  painter.setBrush(fill);
  painter.drawPath(path);
}

ArtItem pictureResource(const std::string& module, unsigned id, QSize size, PictureFile file,
                        Drawing draw) {
  const std::string type = file == PictureFile::Pcx   ? "PCX"
                           : file == PictureFile::Bmp ? "DIB"
                                                      : "BITMAP";
  return {module + "/" + type + "/" + std::to_string(id),
          [size, file, draw](const std::string& path) {
            const QImage indexed = reduceToDeskPalette(drawPicture(size, draw));
            if (file == PictureFile::Pcx) {
              writeBytes(path, encodePcx(indexed));
            } else {
              // The loan must outlive the Write call below.
              DeskPaletteLoan loan;
              CImage(indexed).Write(QString::fromStdString(path));
            }
          }};
}

}  // namespace artgen
