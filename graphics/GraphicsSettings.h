// The desk settings the graphics library reads, through the product settings' one reader
// (ProductSettings.h).
#pragma once

#include <QString>

namespace jv {

// The scale a drawing target or a picture button keeps for `requested`: 1.0 while
// "ScaleDisplay" is 0, and never less than 1.0 (the grid of scaled pixels needs a step).
float EffectiveScale(float requested);

// The install path ("Install Path" of the product key) ending in '/', or empty when the value
// does not hold an absolute path of at most 260 bytes.
QString InstallPath();

}  // namespace jv
