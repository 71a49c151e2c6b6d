/*
 * Adapts product settings to what drawing code needs: a usable scale and a path as a QString.
 */
#include "GraphicsSettings.h"

#include <optional>
#include <string>

#include "ProductSettings.h"

namespace jv {

float EffectiveScale(float requested) {
  if (!ScaleDisplaySetting()) return 1.0f;
  // A NaN fails the comparison and so gives 1.0.
  return requested >= 1.0f ? requested : 1.0f;
}

QString InstallPath() {
  const std::optional<std::string> path = InstallPathSetting();
  return path ? QString::fromStdString(*path) : QString();
}

}  // namespace jv
