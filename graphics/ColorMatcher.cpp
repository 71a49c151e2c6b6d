/*
 * Searches a colour table linearly for the closest entry and caches the answers, so pixels of a
 * repeated colour cost one search.
 */
#include "ColorMatcher.h"

namespace jv {

int nearestColorIndex(std::span<const Rgb> table, Rgb color) {
  const int red = int(color >> 16 & 0xFF), green = int(color >> 8 & 0xFF), blue = int(color & 0xFF);
  int best = 0;
  // -1 means that nothing has been measured yet; real distances are 0 or more.
  int bestDistance = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    const int dr = int(table[i] >> 16 & 0xFF) - red;
    const int dg = int(table[i] >> 8 & 0xFF) - green;
    const int db = int(table[i] & 0xFF) - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {  // strictly less: lowest index on ties
      best = int(i);
      bestDistance = distance;
    }
  }
  return best;
}

uint8_t ColorMatcher::nearest(Rgb color) {
  // With alpha forced to opaque, colours that differ only in alpha share one cache entry.
  color |= 0xFF000000u;
  auto found = known_.find(color);
  if (found != known_.end()) return found->second;
  const auto index = uint8_t(nearestColorIndex(table_, color));
  known_.emplace(color, index);
  return index;
}

}  // namespace jv
