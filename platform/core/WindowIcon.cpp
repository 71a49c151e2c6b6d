/*
 * Picks one picture out of an _NET_WM_ICON property in a single walk that remembers only where the
 * best one starts, and copies its pixels once at the end.
 */
#include "WindowIcon.h"

namespace jv {
namespace {

constexpr uint32_t kMaxSide = 1024;

}  // namespace

WindowIcon PickWindowIcon(const uint32_t* words, size_t count, int size) {
  WindowIcon best;
  size_t bestStart = 0;
  for (size_t at = 0; at + 2 <= count;) {
    const uint32_t width = words[at], height = words[at + 1];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        size_t(width) * height > count - at - 2) {
      break;
    }
    // With size 32 and widths 16, 64, 48 the choice goes 16, 64, 48.
    const bool better =
        best.width == 0 || (best.width < size ? int(width) > best.width
                                              : int(width) >= size && int(width) < best.width);
    if (better) {
      best.width = int(width);
      best.height = int(height);
      bestStart = at + 2;
    }
    at += 2 + size_t(width) * height;
  }
  if (best.width > 0) {
    best.pixels.assign(words + bestStart, words + bestStart + size_t(best.width) * best.height);
  }
  return best;
}

}  // namespace jv
