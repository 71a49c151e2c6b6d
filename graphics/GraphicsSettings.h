// The desk settings the graphics library reads from the settings store.
#pragma once

#include <QString>

namespace jv {

// "ScaleDisplay" of the general settings (default 1), read again on every call: a drawing
// scale is kept only while it is not 0.
bool ScaleDisplayEnabled();

// The scale a drawing target or a picture button keeps for `requested`: 1.0 while
// "ScaleDisplay" is 0, and never less than 1.0 (the grid of scaled pixels needs a step).
float EffectiveScale(float requested);

// The install path ("Install Path" of the product key) ending in '/', or empty when the value
// is missing, longer than 260 bytes or not an absolute path.
QString InstallPath();

}  // namespace jv
