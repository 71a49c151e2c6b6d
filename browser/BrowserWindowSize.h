// The size of a browser window: kept as the outer width and height under the browser's
// registry key, with a default for a first start or a value below 1.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace jv {

// Wider screens than 640 pixels: 720 wide and four fifths of the screen high; else 640 × 400.
QSize defaultWindowSize(QSize screen);

// The stored size, or the default when either side is missing or below 1.
QSize readWindowSize(QSize screen);
// Writes the last normal rectangle of a window back; nothing when none was remembered or a
// side is below 1, so a later start never inherits a size nobody saw.
void writeWindowSize(const std::optional<QRect>& normal);

}  // namespace jv
