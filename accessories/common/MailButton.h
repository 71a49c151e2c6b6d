// The pictures and picture buttons of the mail windows: buttons made from their pictures at the
// window's scale, sized to their face, placed in design units or in a bottom corner.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>

#include "ResourceModule.h"

class CImageButton;
class QWidget;

struct MailButtonSpec {
  // Places that follow the window's size rather than design units.
  static constexpr QPoint kBottomLeft{-1, -1};
  static constexpr QPoint kBottomRight{-2, -2};

  int id;
  const char* text;
  uint16_t up, down, disabled;
  QPoint place;
};

// A child button of `parent` with the library's pictures; the caller connects it.
CImageButton* MakeMailButton(QWidget* parent, const MailButtonSpec& spec,
                             const jv::ResourceModule& library, int scale);
// Moves it to its place: design units × scale, or 5 pixels in from a bottom corner.
void PlaceMailButton(CImageButton* button, const MailButtonSpec& spec, int scale);

// A picture of the library as an RGB32 image; null when it is missing.
QImage MailPicture(unsigned id, const jv::ResourceModule& library);
