// The icon editor's resource library JVIcnEdt:
//   JVIcnEdt/PCX/3500           the editor's 458 × 340 background: a workbench with a crayon
//                               rack behind the colour palette (20, 14)–(75, 331), a dark
//                               frame behind the pixel grid (98, 50)–(350, 297), a tool board
//                               (376, 109)–(434, 297) and a small picture frame around the
//                               preview (382, 23)–(430, 71)
//   JVIcnEdt/PCX/3507 to 3516   the tool buttons, 54 × 36, up and pressed: pencil, paint pot,
//                               eraser, hand, eyedropper
//   JVIcnEdt/CURSOR/142, 144 to 147  the tools' cursors, 32 × 32 cursor files with hot spots
//                               at the pencil's point, the eraser's centre, the dropper's
//                               tip, the paint's drop and the hand's palm
//   JVIcnEdt/PCX/1700 to 1783   84 children's pictures, 48 × 48 on the transparent index 10:
//                               friendly faces and animals in seven colour sets
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> iconEditorArt();

}  // namespace artgen
