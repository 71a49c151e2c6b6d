// The e-mail accessory's pictures: its windows, their buttons and questions, the wait
// picture, its desk pictures and the adults' page buttons.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

#include "ArtSet.h"
#include "PictureArt.h"

namespace artgen {

// Pieces the mail accessories' windows share.

// Text as a filled outline, its lines centred in the box (the same pixels on every run with
// the same font file).
void writeMailText(QPainter& painter, const QString& text, QRectF box, int pixels,
                   const QColor& ink, bool bold = true);
// An envelope in a rectangle.
void drawEnvelope(QPainter& painter, QRectF box);
// A rounded button face: up, down (darker, shifted) or disabled (grey).
enum class MailFace { Up, Down, Disabled };
Drawing mailButton(const QString& word, QColor colour, MailFace face);
// An arrow button pointing up or down.
Drawing mailArrow(bool up, MailFace face);
// A picture box with a question or a message and a letter.
Drawing mailMessageBox(const QString& text);

std::vector<ArtItem> emailArt();

}  // namespace artgen
