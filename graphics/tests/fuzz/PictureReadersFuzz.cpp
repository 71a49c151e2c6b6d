// Fuzz target of the PCX and BMP readers: any input is read as both, must never read or write
// outside its buffers, and a BMP that reads is written and read back to the same picture.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "BmpFile.h"
#include "PcxReader.h"
#include "PictureError.h"

namespace {

const jv::PaletteEntries& greys() {
  static const jv::PaletteEntries entries = [] {
    jv::PaletteEntries e{};
    for (size_t i = 0; i < e.size(); ++i) e[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    return e;
  }();
  return entries;
}

void readPcx(std::span<const uint8_t> input) {
  try {
    const jv::PcxHeader header = jv::readPcxHeader(input);
    const bool withPalette = input.size() >= jv::kPcxMinimumWithPalette;
    if (withPalette) jv::readPcxPalette(input);
    // Huge pictures decode the same way as small ones; they only slow the search down.
    if (int64_t(header.width) * header.height > (1 << 22)) return;
    const std::vector<uint8_t> bits =
        jv::decodePcxBits(header, jv::pcxCodedData(input, withPalette));
    if (bits.size() != jv::dibStride(header.width, 8) * size_t(header.height)) std::abort();
  } catch (const jv::PictureError&) {
  }
}

void readBmp(std::span<const uint8_t> input) {
  try {
    std::vector<uint8_t> bits, again;
    const jv::BitmapInfo info = jv::parseBmp(input, greys(), &bits);
    const std::vector<uint8_t> written = jv::encodeBmp(info, bits);
    const jv::BitmapInfo back = jv::parseBmp(written, greys(), &again);
    if (again != bits || back.colors != info.colors || back.width != info.width ||
        back.height != info.height) {
      std::abort();
    }
  } catch (const jv::PictureError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  readPcx(input);
  readBmp(input);
  return 0;
}
