// The pictures of the desk accessories' own libraries, each under its library's module:
//   JVName/BITMAP/130, 129     the name plate's buttons in the child settings (42 × 42)
//   JVChngr/PCX/1035           the desk changer's window: a frame for two theme thumbnails
//                              (41, 26)–(342, 268) and room for the buttons below
//   JVChngr/PCX/1200, 1201     its Stop button, up and pressed
//   JVChngr/PCX/2510..2512     its up button: up, pressed, disabled (2520..2522: down)
//   JVPhoto/BITMAP/130         the default child picture (48 × 48)
//   JVPhoto/BITMAP/137, 138    the photo's buttons in the child settings (42 × 42)
//   JVPhoto/PCX/1200, 1201     the photo window's Stop button
//   JVPhoto/PCX/1042..1044     its up button: up, pressed, disabled (1046..1048: down)
//   JVPhoto/PCX/3520, 3521     its undo button
//   JVIcnEdt/PCX/3502          the photo window's strip below the editor (458 × 90), in the
//                              icon-editor library
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> accessoryArt();

}  // namespace artgen
