// Writing short AVI clips of 8-bit frames, run-length coded (BI_RLE8): one video stream,
// every frame complete (a key frame), with an index. The form the animate control plays.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace artgen {

// Frames are 8-bit indexed images of one size; the first one's colour table is the clip's.
std::vector<uint8_t> encodeRle8Avi(const std::vector<QImage>& frames, int microsecondsPerFrame);

}  // namespace artgen
