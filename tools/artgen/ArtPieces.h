// Pieces that several art sets draw alike: the system's ink and sky colours, words as filled
// outlines, smiling faces and pill-shaped picture buttons.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include "PictureArt.h"

namespace artgen {

inline const QColor kInk(31, 60, 136);
inline const QColor kSky(153, 204, 255);
inline const QColor kSun(255, 210, 63);
inline const QColor kSunRay(255, 153, 51);
inline const QColor kCream(255, 246, 213);

// A word in the system's sans-serif face, centred on a point, as a filled outline with a
// shadow below it (the same pixels wherever the font file is the same).
void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow);

// A round face: a disc with two eyes and a smile.
void drawSmile(QPainter& painter, QPointF centre, qreal radius, const QColor& face);

// The sun with its rays, then its face and pink cheeks.
void drawSun(QPainter& painter, QPointF centre, qreal radius);

// A five-pointed star's outline.
QPolygonF star(QPointF centre, qreal outer, qreal inner);

enum class Mark { Check, Cross, Key };

// A pill of colour with a word of `pixels` and a mark, transparent around it; pressed it is
// darker and sunk by two pixels.
Drawing button(const QString& word, QColor body, Mark mark, bool pressed, int pixels = 18);

}  // namespace artgen
