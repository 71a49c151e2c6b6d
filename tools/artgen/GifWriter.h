// A small GIF writer (Qt reads GIF but does not write it): an 8-bit indexed picture as a
// GIF89a file whose LZW stream starts afresh every two pixels, so every code keeps the initial
// width. Meant for the few tiny pictures the system serves; the same bytes on every run.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace artgen {

// The picture must be Format_Indexed8 with at most 256 colours; index `transparent` (or -1
// for none) is transparent.
std::vector<uint8_t> encodeGif(const QImage& indexed, int transparent);

}  // namespace artgen
