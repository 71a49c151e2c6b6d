// Nearest colour of a colour table: the least squared distance in red, green and blue, and
// on a tie the lowest index (what GetNearestPaletteIndex answers).
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "PictureFormats.h"

namespace jv {

// Index of the entry of `table` nearest to `color`; 0 for an empty table.
int nearestColorIndex(std::span<const Rgb> table, Rgb color);

// The same for many pixels: remembers each colour's answer.
class ColorMatcher {
 public:
  explicit ColorMatcher(std::vector<Rgb> table) : table_(std::move(table)) {}
  uint8_t nearest(Rgb color);

 private:
  std::vector<Rgb> table_;
  std::unordered_map<Rgb, uint8_t> known_;
};

}  // namespace jv
