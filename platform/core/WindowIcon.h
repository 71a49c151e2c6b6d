// A window's own picture as its program gives it, and the reading of the X11 property that
// holds its sizes (_NET_WM_ICON).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jv {

// `width` × `height` pixels, row by row, each 0xAARRGGBB. Empty when there is none.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
};

// Of the pictures of an _NET_WM_ICON property (`count` 32-bit words: width, height, then width
// × height pixels, picture after picture), the smallest at least `size` wide, else the widest.
// The property is another program's: a picture with no pixels, wider or higher than 1024, or
// that claims more words than are left ends the list.
WindowIcon PickWindowIcon(const uint32_t* words, size_t count, int size);

}  // namespace jv
