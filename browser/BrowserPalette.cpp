/*
 * Builds the table of colours once and hands out a view of it. A colour's place in the table is
 * the index that a picture's pixels store, so the order of the groups matters as much as their
 * values.
 */
#include "BrowserPalette.h"

#include <array>

namespace jv {
namespace {

std::array<Rgb, kBrowserPaletteSize> makePalette() {
  std::array<Rgb, kBrowserPaletteSize> colors{};
  size_t next = 0;
  const Rgb first[] = {makeRgb(0, 0, 0),      makeRgb(128, 0, 0),     makeRgb(0, 128, 0),
                       makeRgb(128, 128, 0),  makeRgb(0, 0, 128),     makeRgb(128, 0, 128),
                       makeRgb(0, 128, 128),  makeRgb(192, 192, 192), makeRgb(192, 220, 192),
                       makeRgb(166, 202, 204)};
  for (Rgb color : first) colors[next++] = color;
  // Red slowest, blue fastest; the eight corners are among the system colours.
  constexpr int kLevels[] = {0, 51, 102, 153, 204, 255};
  // A cube colour is a corner when all three of its levels are 0 or 255. Leaving those eight out
  // gives 6 × 6 × 6 - 8 = 208, and 10 + 208 + 24 + 10 fills the 252 places exactly; one more
  // colour would be written past the array.
  auto edge = [](int level) { return level == 0 || level == 255; };
  for (int red : kLevels) {
    for (int green : kLevels) {
      for (int blue : kLevels) {
        if (!(edge(red) && edge(green) && edge(blue))) colors[next++] = makeRgb(red, green, blue);
      }
    }
  }
  for (int grey : {4,  8,   12,  17,  22,  28,  34,  41,  57,  66,  77,  85,
                   95, 119, 134, 150, 178, 203, 215, 221, 227, 234, 241, 248}) {
    colors[next++] = makeRgb(grey, grey, grey);
  }
  const Rgb last[] = {makeRgb(255, 251, 240), makeRgb(160, 160, 164), makeRgb(128, 128, 128),
                      makeRgb(255, 0, 0),     makeRgb(0, 255, 0),     makeRgb(255, 255, 0),
                      makeRgb(0, 0, 255),     makeRgb(255, 0, 255),   makeRgb(0, 255, 255),
                      makeRgb(255, 255, 255)};
  for (Rgb color : last) colors[next++] = color;
  return colors;
}

}  // namespace

std::span<const Rgb> browserPalette() {
  // Static, so the returned span stays valid after the call.
  static const std::array<Rgb, kBrowserPaletteSize> palette = makePalette();
  return palette;
}

}  // namespace jv
