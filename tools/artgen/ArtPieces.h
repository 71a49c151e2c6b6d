// Pieces that several art sets draw alike: the system's ink and sky colours, words as filled
// outlines, smiling faces, pill-shaped picture buttons and the accessories' Stop, arrow and
// settings buttons.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

#include "PictureArt.h"

namespace artgen {

inline const QColor kInk(31, 60, 136);
inline const QColor kSky(153, 204, 255);
inline const QColor kSun(255, 210, 63);
inline const QColor kSunRay(255, 153, 51);
inline const QColor kCream(255, 246, 213);
// The faces of the accessories' picture buttons.
inline const QColor kButtonFace(255, 204, 51);
inline const QColor kPressedFace(230, 153, 0);
inline const QColor kDisabledFace(190, 190, 190);

// A word in the system's sans-serif face, centred on a point, as a filled outline with a
// shadow below it (the same pixels wherever the font file is the same).
void drawWord(QPainter& painter, const QString& word, QPointF centre, int pixels,
              const QColor& fill, const QColor& shadow);

// A round face: a disc with two eyes and a smile.
void drawSmile(QPainter& painter, QPointF centre, qreal radius, const QColor& face);

// Twelve rays round a sun: triangles from `inner` to their tips at `outer`, each `spread`
// radians to either side of its direction, in the painter's brush.
void drawSunRays(QPainter& painter, QPointF centre, qreal inner, qreal outer, qreal spread);

// The sun with its rays, then its face and pink cheeks.
void drawSun(QPainter& painter, QPointF centre, qreal radius);

enum class Mark { Check, Cross, Key };

// A pill of colour with a word of `pixels` and a mark, transparent around it; pressed it is
// darker and sunk by two pixels.
Drawing button(const QString& word, QColor body, Mark mark, bool pressed, int pixels = 18);

enum class ButtonFace { Up, Pressed, Disabled };
enum class Pointing { Up, Down, Left, Right };

// The face colour of a button's state.
QColor faceColour(ButtonFace face);

// The red "Stop" sign; pressed, it sits a pixel lower and darker.
Drawing stopButton(bool pressed);

// A rounded button with an arrow.
Drawing arrowButton(Pointing pointing, ButtonFace face);

// A settings button of the adults' child page: a framed tile with a small sign of the
// accessory.
Drawing settingsButton(const QColor& tile, const std::function<void(QPainter&)>& sign);

}  // namespace artgen
