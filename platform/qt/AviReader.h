// A small reader of AVI clips for the animate control: the first video stream of a RIFF AVI
// file, its frames 8-bit uncompressed (BI_RGB) or run-length coded (BI_RLE8), with the colour
// table of the stream's format. Every frame is decoded on reading; a run-length frame draws
// over the frame before it, as the format intends. Other clips, and damaged ones, are refused.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

namespace jv {

struct AviClip {
  int microsecondsPerFrame = 0;
  std::vector<QImage> frames;  // 8-bit indexed, top row first
};

std::optional<AviClip> ReadAviClip(const QByteArray& data);

}  // namespace jv
