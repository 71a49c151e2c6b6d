// The children's browser's pictures, resources of its module "jbrowser" (BMP files of the
// bitmap type; each button's transparent colour is its top-left corner):
//   jbrowser/BITMAP/130, 131   add these sites, pressed and normal
//   jbrowser/BITMAP/132, 133   back, pressed and normal; 145 back disabled
//   jbrowser/BITMAP/134, 135   quit, pressed and normal
//   jbrowser/BITMAP/136, 137   forward, pressed and disabled; 144 forward normal
//   jbrowser/BITMAP/138, 139   print, pressed and normal; 165 print disabled
//   jbrowser/BITMAP/140, 141   refresh, pressed and normal
//   jbrowser/BITMAP/142, 143   stop, pressed and normal
//   jbrowser/BITMAP/148        the web clock's face, its time written on the dark screen
//   jbrowser/BITMAP/150        the tool bar's background: sky, clouds and a hill
//   jbrowser/BITMAP/151, 152   home, normal and pressed
//   jbrowser/BITMAP/154        the 8 × 8 pattern that fills the bars past their pictures
//   jbrowser/BITMAP/156        the status bar's background with the meter's groove
//   jbrowser/BITMAP/159-161    the loading meter's left end, segment and right end
//   jbrowser/BITMAP/164        a smiling sun, where no clock is shown
//   jbrowser/AVI/147           the busy animation, as high as the tool bar: a turning globe
//                              with a paper plane
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> browserArt();

}  // namespace artgen
