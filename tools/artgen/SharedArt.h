// The pictures and the animation of the desk's shared library, resources of its module
// "jvwsshared":
//   jvwsshared/PCX/1055         the picture message box: a smiling sun beside a plain text
//                               box (150, 28)–(416, 114), room for buttons below
//   jvwsshared/PCX/1056, 1057   the "OK" button, up and pressed
//   jvwsshared/PCX/1088, 1089   the "Oui" button, up and pressed
//   jvwsshared/PCX/1098, 1099   the "Non" button, up and pressed
//   jvwsshared/AVI/205          the progress window's animation: balls of colour going round
//                               a smiling face, looping, run-length coded
// and, for its tests, Joyvale/PCX/1810, a desk picture (set "shared-tests"), and
// JVIcnEdt/PCX/1700, the icon editor's picture of an item whose file is gone (set
// "icon-editor-test").
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> sharedArt();
std::vector<ArtItem> sharedTestArt();
std::vector<ArtItem> iconEditorTestArt();

}  // namespace artgen
