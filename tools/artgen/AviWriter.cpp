/*
 * Codes every frame first, because the headers must state the size of the largest one, then puts
 * the clip together from the inside out: headers, frames with their index, and the RIFF chunk
 * round them all. An empty list, or a frame of another format or size, throws before any bytes are
 * returned.
 */
#include "AviWriter.h"

#include <stdexcept>
#include <string>

#include "RiffBytes.h"

namespace artgen {
namespace {

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kKeyFrame = 0x10;

// Rows from the bottom, each as runs of one index, ended by the end-of-row escape; the last
// by the end-of-picture escape.
std::vector<uint8_t> encodeRle8(const QImage& frame) {
  std::vector<uint8_t> out;
  for (int y = frame.height() - 1; y >= 0; --y) {
    const uchar* row = frame.constScanLine(y);
    for (int x = 0; x < frame.width();) {
      // The count must fit a byte and can't be 0, which starts an escape. A row of 300 equal
      // pixels becomes 255 and 45, each followed by the index.
      int run = 1;
      while (x + run < frame.width() && run < 255 && row[x + run] == row[x]) ++run;
      out.push_back(uint8_t(run));
      out.push_back(row[x]);
      x += run;
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> encodeRle8Avi(const std::vector<QImage>& frames, int microsecondsPerFrame) {
  if (frames.empty()) throw std::runtime_error("an AVI clip needs frames");
  const QImage& first = frames.front();
  const uint32_t width = uint32_t(first.width()), height = uint32_t(first.height());
  std::vector<std::vector<uint8_t>> coded;
  size_t largest = 0;
  for (const QImage& frame : frames) {
    if (frame.format() != QImage::Format_Indexed8 || frame.size() != first.size()) {
      throw std::runtime_error("AVI frames must be 8-bit pictures of one size");
    }
    coded.push_back(encodeRle8(frame));
    largest = std::max(largest, coded.back().size());
  }

  RiffBytes avih;
  for (uint32_t value : {uint32_t(microsecondsPerFrame), 0u, 0u, kHasIndex, uint32_t(frames.size()),
                         0u, 1u, uint32_t(largest), width, height, 0u, 0u, 0u, 0u}) {
    avih.dword(value);
  }
  RiffBytes strh;
  strh.fourcc("vids");
  strh.fourcc("mrle");
  // Rate divided by scale gives the frames per second: 1000000 over 100000 is 10.
  for (uint32_t value : {0u, 0u, 0u, uint32_t(microsecondsPerFrame), 1000000u, 0u,
                         uint32_t(frames.size()), uint32_t(largest), 0xFFFFFFFFu, 0u}) {
    strh.dword(value);
  }
  for (uint16_t value : {uint16_t(0), uint16_t(0), uint16_t(width), uint16_t(height)}) {
    strh.word(value);
  }
  RiffBytes strf;
  strf.dword(40);
  strf.dword(width);
  // A positive height means rows from the bottom up, the order encodeRle8 writes.
  strf.dword(height);
  strf.word(1);
  strf.word(8);
  for (uint32_t value : {kRle8, uint32_t(largest), 0u, 0u, 256u, 0u}) strf.dword(value);
  const QList<QRgb> table = first.colorTable();
  // The header promises 256 colours, so a shorter table is filled up with black.
  for (int i = 0; i < 256; ++i) {
    const QRgb color = i < table.size() ? table[i] : qRgb(0, 0, 0);
    strf.dword(uint32_t(qBlue(color)) | uint32_t(qGreen(color)) << 8 | uint32_t(qRed(color)) << 16);
  }
  RiffBytes strl;
  strl.chunk("strh", strh.bytes());
  strl.chunk("strf", strf.bytes());
  RiffBytes hdrl;
  hdrl.chunk("avih", avih.bytes());
  hdrl.list("strl", strl.bytes());

  RiffBytes movi, index;
  for (size_t i = 0; i < coded.size(); ++i) {
    // The index entry must be written before its frame is added, while the size of `movi` is still
    // the frame's offset. The first frame gets 4, just past the "movi" code.
    index.fourcc("00dc");
    index.dword(kKeyFrame);
    index.dword(uint32_t(movi.size() + 4));  // from the "movi" code
    index.dword(uint32_t(coded[i].size()));
    movi.chunk("00dc", coded[i]);
  }

  RiffBytes body;
  body.fourcc("AVI ");
  body.list("hdrl", hdrl.bytes());
  body.list("movi", movi.bytes());
  body.chunk("idx1", index.bytes());
  RiffBytes file;
  file.chunk("RIFF", body.bytes());
  return file.bytes();
}

}  // namespace artgen
