// The look and sound of each desk theme: four distinct scenes a child recognises at once. The
// large areas take colours of the desk palette itself, so they stay smooth once reduced.
//   decor11 space: a night sky with stars and planets (white shelf captions)
//   decor12 garden: a sunny sky over grass and flowers (black captions)
//   decor15 sea: deep water with bubbles, fish and weed (white captions)
//   decor16 playroom: striped wallpaper with balloons and bunting (black captions)
#pragma once

#include <QColor>
#include <array>
#include <string>

namespace artgen {

enum class Motif { Stars, Flowers, Bubbles, Balloons };

struct ThemeStyle {
  Motif motif;
  QColor background, ground;     // the scene's sky or wall, and what lies low in it
  QColor shelf, shelfEdge;       // the shelves' backs and their lips, brackets and ledges
  QColor frame, face, paper;     // accessories: outlines, bodies, and where text or pictures go
  std::array<QColor, 4> bright;  // decorations
  // Sounds: the notes of its chimes (Hz) and how fast they fade (per second).
  std::array<double, 6> notes;
  double fade;
  double overtone;  // the ratio of the partial that gives the chime its colour
};

// The style of "decor11", "decor12", "decor15" or "decor16"; throws for another name.
const ThemeStyle& themeStyle(const std::string& theme);

}  // namespace artgen
