// The browser's palette of 252 colours, which its tool bar and status bar draw with: ten
// system colours, a colour cube without its corners, 24 greys and ten more system colours.
#pragma once

#include <span>

#include "PictureFormats.h"

namespace jv {

constexpr int kBrowserPaletteSize = 252;

std::span<const Rgb> browserPalette();

}  // namespace jv
