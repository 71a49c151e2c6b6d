// Pictures of the art generator: drawn with QPainter on a transparent canvas, reduced to the
// desk palette and written as a PCX file or, with the graphics library's writer, a BMP file.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ArtSet.h"

namespace artgen {

// A PCX file (resource type "PCX"), a BMP file (type "DIB"), or a BMP file of the bitmap type
// (type "BITMAP": brushes and patterns).
enum class PictureFile { Pcx, Bmp, Bitmap };

using Drawing = std::function<void(QPainter& painter, QSize size)>;

// The 8-bit image of a drawing on the desk palette: transparent pixels (alpha below half)
// take index 10, the others their nearest drawing colour, never the transparent one.
QImage reduceToDeskPalette(const QImage& drawn);

// Draws on a canvas of `size` (transparent, no antialiasing: edges stay crisp and the result
// is the same on every run).
QImage drawPicture(QSize size, const Drawing& draw);

// A star of `points` points around `centre`, the first pointing up.
QPolygonF starPolygon(QPointF centre, double outer, double inner, int points);

// A word in the system's sans-serif face, bold, centred on a point, as a filled outline with a
// shadow below it (the same pixels wherever the font file is the same).
void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow);

// Writes a generated file's bytes; throws when it cannot.
void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes);

// The item of a picture resource: <module>/<type>/<id>.
ArtItem pictureResource(const std::string& module, unsigned id, QSize size, PictureFile file,
                        Drawing draw);

}  // namespace artgen
