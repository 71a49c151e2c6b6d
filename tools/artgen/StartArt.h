// What a child sees before a desk opens, resources of the desk program's module "Joyvale":
//   Joyvale/PCX/129          the start-up picture (400 × 300): the smiling sun over "Joyvale"
//   Joyvale/PCX/130          the about picture (640 × 452)
//   Joyvale/PCX/131          the animation's palette: one pixel kept for the desk colour table
//   Joyvale/PCX/1660         the change-password dialog (398 × 320): the child's picture
//                            window (59, 54) and name plate (42, 112)–(121, 134), fields at
//                            (187, 89) and (187, 181), the error's place (178, 41)
//   Joyvale/PCX/1661         the password dialog: field (187, 89), error's place (171, 127)
//   Joyvale/PCX/1662         the new-password dialog: field (187, 89)
//   Joyvale/PCX/1664–1666    "OK", up, pressed and disabled
//   Joyvale/PCX/1668–1670    "Annuler", up, pressed and disabled
//   Joyvale/PCX/1672–1674    "Nouveau mot de passe", up, pressed and disabled
//   Joyvale/PCX/1676, 1677   "Mot de passe incorrect" (180 × 29 and 190 × 24)
// and the start-up animation Logojv2.avi (640 × 480, run-length coded on the desk palette,
// 30 frames of 100 ms: the sun rises and the name appears letter by letter).
#pragma once

#include <vector>

#include "ArtSet.h"

namespace artgen {

std::vector<ArtItem> startArt();

}  // namespace artgen
