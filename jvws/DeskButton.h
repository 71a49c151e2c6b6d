// The picture buttons of the desk's screens: faces from the desk program's pictures.
#pragma once

#include <QPoint>
#include <QString>

class CImageButton;

// Gives `button` its caption, control id and faces (0: none), the display scale, and places it
// at `at` sized to its up face.
void SetUpDeskButton(CImageButton* button, int id, const QString& caption, unsigned up,
                     unsigned down, unsigned disabled, int scale, QPoint at);
