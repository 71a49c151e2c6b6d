// The accessories' pictures as they look on a theme's desk, drawn around the theme's points:
// the child's picture's window in the photo frame, the name's box on the plate, the date's box
// on the calendar and the lamp's socket on the telephone. Outside its shape a picture is
// transparent, so the desk shows around it.
#pragma once

#include <QPainter>
#include <QSize>

#include "ThemeLayout.h"
#include "ThemeStyle.h"

namespace artgen {

constexpr int kMailWaitingOffset = 140;  // the e-mail box with mail waiting, and its pressed look
constexpr int kLampOffset = 95;          // the voice-mail lamp, drawn over the telephone

// The picture size of an accessory on this theme's desk.
QSize accessorySize(int accessory, const ThemeLayout& layout);
QSize lampSize();

// Draws an accessory's picture on a canvas of accessorySize(); `pressed` draws the look of a
// press, `mail` (e-mail box only) the look of mail waiting.
void drawAccessory(QPainter& painter, int accessory, bool pressed, bool mail,
                   const ThemeLayout& layout, const ThemeStyle& style);
void drawLamp(QPainter& painter, QSize size);

// A small picture of the theme's motif (a star, a flower, a fish or a balloon) centred on
// `centre`, `radius` across its half.
void drawMotif(QPainter& painter, Motif motif, QPointF centre, double radius, const QColor& colour);

}  // namespace artgen
